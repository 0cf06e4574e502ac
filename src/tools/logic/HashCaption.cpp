#include "HashCaption.h"

#include <QDir>
#include <QStringList>

namespace {

const QString kEllipsis = QStringLiteral("…");
constexpr int kLongestExtension = 8;

QString line(const QString &algorithm, const QString &shownPath, const QString &note)
{
    QString text = algorithm + QStringLiteral(" · ") + shownPath;
    if (!note.isEmpty())
        text += QLatin1Char(' ') + note;
    return text;
}

} // namespace

QString HashCaption::extension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot - 1 > kLongestExtension || dot == name.size() - 1)
        return {};
    const QString suffix = name.mid(dot);
    for (const QChar c : suffix)
        if (c.isSpace())
            return {};
    // A compressed archive is told by both ends.
    const QString before = name.left(dot);
    if (before.size() > 4 && before.endsWith(QStringLiteral(".tar"), Qt::CaseInsensitive))
        return name.mid(dot - 4);
    return suffix;
}

QString HashCaption::whole(const QString &algorithm, const QString &path, const QString &note)
{
    return line(algorithm, QDir::toNativeSeparators(path), note);
}

QString HashCaption::fit(const QString &algorithm, const QString &path, const QString &note, int width,
                         const Measure &measure)
{
    const QString all = whole(algorithm, path, note);
    if (measure(all) <= width)
        return all;

    const QStringList parts = path.split(QLatin1Char('/'));
    const QString name = parts.last();
    // Folders go from the outermost, the ones nearest the file last.
    for (qsizetype kept = parts.size() - 2; kept >= 1; --kept) {
        const QString shown = kEllipsis + QLatin1Char('/') + parts.mid(parts.size() - 1 - kept).join(QLatin1Char('/'));
        const QString text = line(algorithm, QDir::toNativeSeparators(shown), note);
        if (measure(text) <= width)
            return text;
    }
    const QString byName = line(algorithm, name, note);
    if (parts.size() > 1 && measure(byName) <= width)
        return byName;

    // Then the middle of the name, its extension kept.
    const QString ext = extension(name);
    const QString stem = name.left(name.size() - ext.size());
    QString text;
    for (qsizetype keep = stem.size() - 1; keep >= 0; --keep) {
        text = line(algorithm, stem.left((keep + 1) / 2) + kEllipsis + stem.right(keep / 2) + ext, note);
        if (measure(text) <= width)
            break;
    }
    return text.isEmpty() ? byName : text;
}
