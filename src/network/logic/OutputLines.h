#pragma once

#include <QString>
#include <QStringView>

// Cuts a program's output, arriving in pieces cut anywhere, into finished
// lines. A line longer than `longestLine` is not one the reader looks for and
// is dropped whole, so a program printing without line breaks costs nothing.
class OutputLines
{
public:
    explicit OutputLines(qsizetype longestLine) : longest(longestLine) {}

    // Calls `read` with each line this piece finishes, trimmed (a CR before
    // the LF goes with the blanks).
    template<typename Read>
    void feed(QStringView text, Read &&read)
    {
        while (!text.isEmpty()) {
            const qsizetype newline = text.indexOf(QLatin1Char('\n'));
            const QStringView piece = newline < 0 ? text : text.first(newline);
            if (!overlong && partial.size() + piece.size() <= longest)
                partial += piece;
            else
                overlong = true;
            if (newline < 0)
                return;
            if (!overlong)
                read(QStringView(partial).trimmed());
            partial.clear();
            overlong = false;
            text = text.sliced(newline + 1);
        }
    }

    // Calls `read` with an unfinished last line, as when the program has exited.
    template<typename Read>
    void finish(Read &&read)
    {
        if (!overlong && !partial.isEmpty())
            read(QStringView(partial).trimmed());
        partial.clear();
        overlong = false;
    }

    // The line still being printed, as far as it has come; empty when it outgrew `longest`.
    [[nodiscard]] QStringView unfinished() const { return overlong ? QStringView() : QStringView(partial); }

private:
    qsizetype longest;
    QString partial;       // the unfinished last line
    bool overlong = false; // the unfinished line outgrew `longest`
};
