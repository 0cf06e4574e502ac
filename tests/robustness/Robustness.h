#pragma once

// Helpers of the robustness tests: a heartbeat that shows whether the event
// loop kept running, typing as a user pastes, and the plain text of rich text.

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

// The longest the event loop may stall while a page works before the window
// counts as frozen to its user.
constexpr qint64 kResponsiveMs = 1000;

// Ticks every 10 ms on the GUI thread and remembers the longest stretch
// between two ticks, that is the longest time the window could not react.
class Heartbeat
{
public:
    Heartbeat()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++ticks;
        });
        clock.start();
        timer.start();
    }

    [[nodiscard]] qint64 longestStallMs() const { return std::max(longest, clock.elapsed() - last); }
    [[nodiscard]] int tickCount() const { return ticks; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int ticks = 0;
};

// Puts `text` into an empty field the way a paste does (through the line
// control, with its length limit), and returns what the field then holds.
inline QString paste(QLineEdit *edit, const QString &text)
{
    edit->clear();
    edit->setFocus();
    edit->insert(text);
    return edit->text();
}

// What a rich-text label shows, as plain text.
inline QString shownText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}
