#include "Base64File.h"

#include "FileHasher.h"
#include "UserFile.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <array>
#include <cstdint>

namespace {

constexpr qint8 kSpace = -2;
constexpr qint8 kPad = -3;
constexpr qint8 kBad = -1;

constexpr std::array<qint8, 256> decodingTable()
{
    std::array<qint8, 256> table{};
    for (auto &entry : table)
        entry = kBad;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<qint8>(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'})
        table[static_cast<unsigned char>(c)] = kSpace;
    table['='] = kPad;
    return table;
}

constexpr std::array<qint8, 256> kTable = decodingTable();

// Reads until `buffer` is full or the file ends; false on a read error.
bool fill(platform::UserFile &file, QByteArray &buffer, qsizetype size)
{
    buffer.resize(size);
    qsizetype got = 0;
    while (got < size) {
        const std::int64_t n = file.read(buffer.data() + got, static_cast<std::size_t>(size - got));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<qsizetype>(n);
    }
    buffer.resize(got);
    return true;
}

} // namespace

bool Base64Decoder::feed(QByteArrayView chunk, QByteArray &out)
{
    if (error >= 0)
        return false;
    out.reserve(out.size() + chunk.size() / 4 * 3 + 3);
    for (qsizetype i = 0; i < chunk.size(); ++i, ++offset) {
        const qint8 value = kTable[static_cast<unsigned char>(chunk[i])];
        if (value == kSpace)
            continue;
        if (value == kPad) {
            // Padding completes a group of two or three characters, never more.
            if (held + padding < 2 || held + padding >= 4) {
                error = offset;
                return false;
            }
            ++padding;
            ended = true;
            continue;
        }
        if (value == kBad || ended) {
            error = offset;
            return false;
        }
        if (held == 0)
            groupStart = offset;
        bits = (bits << 6) | static_cast<quint32>(value);
        if (++held == 4) {
            out.append(static_cast<char>(bits >> 16));
            out.append(static_cast<char>(bits >> 8));
            out.append(static_cast<char>(bits));
            bits = 0;
            held = 0;
        }
    }
    return true;
}

bool Base64Decoder::finish(QByteArray &out)
{
    if (error >= 0)
        return false;
    if (held == 1 || (padding > 0 && held + padding != 4)) {
        error = held == 1 ? groupStart : offset;
        return false;
    }
    if (held == 2) {
        out.append(static_cast<char>(bits >> 4));
    } else if (held == 3) {
        out.append(static_cast<char>(bits >> 10));
        out.append(static_cast<char>(bits >> 2));
    }
    held = 0;
    bits = 0;
    return true;
}

Base64File::Result Base64File::convert(Direction direction, const QString &from, const QString &to,
                                       const std::atomic_bool &cancel, const Progress &progress)
{
    Result result;
    // A FIFO would block the open and a device such as /dev/zero never end:
    // only a regular file is read, judged on what was opened.
    platform::UserFile in;
    if (!in.open(FileHasher::systemName(from).toStdString()))
        return result;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        result.status = Status::Unwritable;
        return result;
    }
    const qint64 total = static_cast<qint64>(in.size());
    Base64Decoder decoder;
    QByteArray chunk;
    QByteArray converted;
    auto stop = [&](Status status) {
        out.cancelWriting();
        result.status = status;
        return result;
    };
    while (true) {
        if (cancel.load(std::memory_order_relaxed))
            return stop(Status::Cancelled);
        if (!fill(in, chunk, kChunkSize))
            return stop(Status::Unreadable);
        result.bytesRead += chunk.size();
        const bool last = chunk.size() < kChunkSize;
        converted.clear();
        if (direction == Direction::Encode) {
            converted = chunk.toBase64();
        } else if (!decoder.feed(chunk, converted) || (last && !decoder.finish(converted))) {
            result.badOffset = decoder.errorOffset();
            return stop(Status::BadData);
        }
        if (out.write(converted) != converted.size())
            return stop(Status::Unwritable);
        result.bytesWritten += converted.size();
        if (progress)
            progress(result.bytesRead, total);
        if (last)
            break;
    }
    if (!out.commit()) {
        result.status = Status::Unwritable;
        result.bytesWritten = 0;
        return result;
    }
    result.status = Status::Done;
    return result;
}

QString Base64File::message(Direction direction, const Result &result, const QString &to)
{
    const QString name = QFileInfo(to).fileName();
    switch (result.status) {
    case Status::Done:
        return (direction == Direction::Encode ? QStringLiteral("✓ Файл закодирован в Base64: %1 (%2 байт)")
                                               : QStringLiteral("✓ Base64 декодирован в файл: %1 (%2 байт)"))
            .arg(name, QLocale::c().toString(result.bytesWritten));
    case Status::Cancelled:
        return QStringLiteral("Преобразование отменено, файл не записан.");
    case Status::Unreadable:
        return QStringLiteral("⚠ Не удалось прочитать исходный файл.");
    case Status::Unwritable:
        return QStringLiteral("⚠ Не удалось записать файл %1.").arg(name);
    case Status::BadData:
        return QStringLiteral("⚠ Некорректные Base64-данные (позиция %1), файл не записан.").arg(result.badOffset);
    }
    return {};
}
