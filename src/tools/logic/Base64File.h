#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// Files to Base64 and back, a chunk at a time, so memory does not grow with
// the file. The output is written beside its destination and put in place
// only when the whole conversion succeeded.
class Base64File
{
public:
    static constexpr qsizetype kChunkSize = qsizetype(3) << 18; // a multiple of 3: chunks encode independently

    enum class Direction { Encode, Decode };
    enum class Status { Done, Cancelled, Unreadable, Unwritable, BadData };

    struct Result
    {
        Status status = Status::Unreadable;
        qint64 bytesRead = 0;
        qint64 bytesWritten = 0;
        qint64 badOffset = -1; // BadData: offset in the input of the first byte that does not fit

        friend bool operator==(const Result &a, const Result &b)
        {
            return a.status == b.status && a.bytesRead == b.bytesRead && a.bytesWritten == b.bytesWritten
                && a.badOffset == b.badOffset;
        }
    };

    // Told of bytes read so far and the input's size, after every chunk.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // Encoding writes one line in the standard alphabet with "=" padding, as
    // the text conversion does. Decoding skips white space and line breaks,
    // takes missing padding, and stops at anything else outside the alphabet,
    // at data after padding and at a lone last character. Only regular files
    // are read. `cancel` is polled between chunks.
    [[nodiscard]] static Result convert(Direction direction, const QString &from, const QString &to,
                                        const std::atomic_bool &cancel, const Progress &progress = {});

    // The line the page shows for a result, with the destination's name.
    [[nodiscard]] static QString message(Direction direction, const Result &result, const QString &to);
};

// Strict incremental Base64 decoding as described for Base64File::convert.
class Base64Decoder
{
public:
    // Appends what `chunk` decodes to; false at the first byte that does not
    // fit, whose offset in the whole stream errorOffset() then gives.
    [[nodiscard]] bool feed(QByteArrayView chunk, QByteArray &out);
    // The end of the stream: false if a lone character is left over.
    [[nodiscard]] bool finish(QByteArray &out);
    [[nodiscard]] qint64 errorOffset() const { return error; }

private:
    quint32 bits = 0;
    int held = 0; // characters of the current group of four
    int padding = 0;
    bool ended = false; // padding seen: only more padding and white space may follow
    qint64 offset = 0;
    qint64 groupStart = 0; // offset of the current group's first character
    qint64 error = -1;
};
