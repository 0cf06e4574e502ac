#include "Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

// Qt's own texts in Russian: where the translation is looked for, and what
// installing it changes.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void qtTranslationDirs_data();
    void qtTranslationDirs();
    void translationBesideTheExecutableComesFirst();
    void qtsOwnFolderOtherwise();

private:
    static QString cancelText();
    static void removeInstalled(const QString &file);
};

void TestTranslations::qtTranslationDirs_data()
{
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<QString>("qtDir");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("beside the executable, then Qt's")
        << "/opt/zelvarix" << "/usr/share/qt6/translations"
        << QStringList{"/opt/zelvarix/translations", "/usr/share/qt6/translations"};
    QTest::newRow("windows package: Qt's folder is the same")
        << "C:/Zelvarix" << "C:/Zelvarix/translations" << QStringList{"C:/Zelvarix/translations"};
    QTest::newRow("executable folder unknown") << "" << "/usr/share/qt6/translations"
                                               << QStringList{"/usr/share/qt6/translations"};
    QTest::newRow("Qt's folder unknown") << "/opt/zelvarix" << "" << QStringList{"/opt/zelvarix/translations"};
    QTest::newRow("neither known") << "" << "" << QStringList{};
}

void TestTranslations::qtTranslationDirs()
{
    QFETCH(QString, executableDir);
    QFETCH(QString, qtDir);
    QFETCH(QStringList, expected);
    QCOMPARE(Translations::qtTranslationDirs(executableDir, qtDir), expected);
}

QString TestTranslations::cancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    return box.button(QDialogButtonBox::Cancel)->text() + QLatin1Char('|') + box.button(QDialogButtonBox::Open)->text();
}

void TestTranslations::removeInstalled(const QString &file)
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        if (translator->filePath() == file) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
}

// Where the Windows package puts it: a `translations` folder beside the executable.
void TestTranslations::translationBesideTheExecutableComesFirst()
{
    const QString english = cancelText();
    QTemporaryDir exeDir;
    QVERIFY(QDir(exeDir.path()).mkdir(QStringLiteral("translations")));
    const QString deployed = exeDir.filePath(QStringLiteral("translations/qtbase_ru.qm"));
    QVERIFY(QFile::copy(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm"),
                        deployed));

    const QString loaded = Translations::installQtTranslation(*qApp, exeDir.path());
    const QString russian = cancelText();
    removeInstalled(loaded);

    QCOMPARE(QFileInfo(loaded).canonicalFilePath(), QFileInfo(deployed).canonicalFilePath());
    QCOMPARE(russian, QStringLiteral("Отмена|Открыть"));
    QCOMPARE(cancelText(), english);
}

// On Linux: the distribution's translations, where Qt says they are.
void TestTranslations::qtsOwnFolderOtherwise()
{
    QTemporaryDir exeDir; // nothing beside the executable
    const QString loaded = Translations::installQtTranslation(*qApp, exeDir.path());
    const QString russian = cancelText();
    removeInstalled(loaded);

    QCOMPARE(QFileInfo(loaded).absolutePath(),
             QFileInfo(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/x")).absolutePath());
    QCOMPARE(russian, QStringLiteral("Отмена|Открыть"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
