#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

QStringList qtTranslationDirs(const QString &executableDir, const QString &qtDir)
{
    QStringList dirs;
    if (!executableDir.isEmpty())
        dirs << QDir(executableDir).filePath(QStringLiteral("translations"));
    if (!qtDir.isEmpty() && !dirs.contains(qtDir))
        dirs << qtDir;
    return dirs;
}

QString installQtTranslation(QCoreApplication &app, const QString &executableDir)
{
    const QStringList dirs =
        qtTranslationDirs(executableDir, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    for (const QString &dir : dirs) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qtbase_ru"), dir) && QCoreApplication::installTranslator(translator))
            return translator->filePath();
        delete translator;
    }
    return QString();
}

} // namespace Translations
