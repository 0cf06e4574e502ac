#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Qt's own texts (standard buttons, file dialogs, resolver and socket errors)
// in the interface language, Russian.
namespace Translations {

// Where Qt's translation files are looked for, first match wins: the
// `translations` folder beside the executable (where the Windows package
// puts them), then Qt's own folder (the distribution's, on Linux).
[[nodiscard]] QStringList qtTranslationDirs(const QString &executableDir, const QString &qtDir);

// Loads qtbase_ru from the first of those folders that has it and installs it
// in `app`; returns the file loaded. Empty when none has it: Qt's texts then
// stay in English.
QString installQtTranslation(QCoreApplication &app, const QString &executableDir);

} // namespace Translations
