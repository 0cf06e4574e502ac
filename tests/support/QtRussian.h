#pragma once

// Qt's own texts in Russian while an object of this class lives, from the
// translation the application loads at start-up. QtCore only.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QString>
#include <QTranslator>

namespace testsupport {

class QtRussian
{
public:
    QtRussian()
    {
        installed = translator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(&translator);
    }
    ~QtRussian()
    {
        if (installed)
            QCoreApplication::removeTranslator(&translator);
    }
    QtRussian(const QtRussian &) = delete;
    QtRussian &operator=(const QtRussian &) = delete;

    [[nodiscard]] bool isInstalled() const { return installed; }

private:
    QTranslator translator;
    bool installed = false;
};

inline bool hasCyrillic(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("[а-яА-ЯёЁ]"));
    return text.contains(cyrillic);
}

} // namespace testsupport
