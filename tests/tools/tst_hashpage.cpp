// The file hash page: widgets, texts, selector and event passes, driven as a user would.
#include "HashPage.h"
#include "MainWindow.h"
#include "ReferenceDigests.h"
#include "PageList.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(QCryptographicHash::Algorithm)

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

const QString kUnreadable = QStringLiteral("Не удалось прочитать файл.");

struct HashPageUi
{
    explicit HashPageUi(HashPage &page)
        : path(page.findChild<QLineEdit *>(QStringLiteral("input"))),
          browse(page.findChild<QPushButton *>(QStringLiteral("secondaryButton"))),
          algorithm(page.findChild<QComboBox *>()),
          hash(page.findChild<QPushButton *>(QStringLiteral("primaryButton"))),
          result(page.findChild<QLineEdit *>(QStringLiteral("hashResult")))
    {
    }

    bool complete() const { return path && browse && algorithm && hash && result; }

    QLineEdit *path;
    QPushButton *browse;
    QComboBox *algorithm;
    QPushButton *hash;
    QLineEdit *result;
};

} // namespace

class TestHashPage : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void currentAlgorithmFollowsTheSelector_data();
    void currentAlgorithmFollowsTheSelector();
    void digestForEveryAlgorithm_data();
    void digestForEveryAlgorithm();
    void resultTexts_data();
    void resultTexts();
    void returnInThePathFieldStartsNothing();
    void browse_data();
    void browse();
    void busyWhileHashing();
    void closingTheWindowEndsHashingAtOnce();
};

void TestHashPage::defaults()
{
    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());

    QCOMPARE(ui.path->placeholderText(), QStringLiteral("Выберите файл или укажите путь"));
    QCOMPARE(ui.browse->text(), QStringLiteral("Обзор..."));
    QCOMPARE(ui.hash->text(), QStringLiteral("Вычислить"));
    QVERIFY(ui.result->isReadOnly());
    QCOMPARE(ui.result->placeholderText(), QStringLiteral("Результат появится здесь"));
    QCOMPARE(ui.result->text(), QString());

    QStringList items;
    for (int i = 0; i < ui.algorithm->count(); ++i)
        items << ui.algorithm->itemText(i);
    QStringList expected;
    for (const ReferenceDigest &ref : referenceDigests())
        expected << QLatin1String(ref.pageName);
    QCOMPARE(items, expected);
    QCOMPARE(ui.algorithm->currentText(), QStringLiteral("SHA-256"));
    QCOMPARE(page.currentAlgorithm(), QCryptographicHash::Sha256);
}

void TestHashPage::currentAlgorithmFollowsTheSelector_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QCryptographicHash::Algorithm>("expected");

    QTest::newRow("MD5") << 0 << QCryptographicHash::Md5;
    QTest::newRow("SHA-512") << 5 << QCryptographicHash::Sha512;
    QTest::newRow("SHA3-256 is FIPS 202, not Keccak") << 6 << QCryptographicHash::RealSha3_256;
    QTest::newRow("SHA3-512 is FIPS 202, not Keccak") << 7 << QCryptographicHash::RealSha3_512;
    QTest::newRow("no current item raises to the first") << -1 << QCryptographicHash::Md5;
    QTest::newRow("an item past the table lowers to the last") << 8 << QCryptographicHash::RealSha3_512;
}

void TestHashPage::currentAlgorithmFollowsTheSelector()
{
    QFETCH(int, index);
    QFETCH(QCryptographicHash::Algorithm, expected);

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    if (index >= ui.algorithm->count())
        ui.algorithm->addItem(QStringLiteral("extra"));
    ui.algorithm->setCurrentIndex(index);
    QCOMPARE(ui.algorithm->currentIndex(), index);
    QCOMPARE(page.currentAlgorithm(), expected);
}

void TestHashPage::digestForEveryAlgorithm_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    const QList<ReferenceDigest> &refs = referenceDigests();
    for (int i = 0; i < refs.size(); ++i) {
        QTest::addRow("%s, abc", refs[i].pageName) << i << QByteArray("abc") << QString::fromLatin1(refs[i].abc);
        QTest::addRow("%s, zero-byte file", refs[i].pageName) << i << QByteArray() << QString::fromLatin1(refs[i].empty);
    }
}

void TestHashPage::digestForEveryAlgorithm()
{
    QFETCH(int, index);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QVERIFY(writeFile(path, content));

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    ui.algorithm->setCurrentIndex(index);
    ui.path->setText(path);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    QCOMPARE(ui.result->text(), expected);
    QVERIFY(ui.hash->isEnabled());
    QCOMPARE(HashPage::computeHash(path, page.currentAlgorithm()), expected);
}

void TestHashPage::resultTexts_data()
{
    QTest::addColumn<QString>("typed"); // "<dir>" stands for a scratch folder holding "abc.txt"
    QTest::addColumn<QString>("expected");

    const QString abcSha256 = QString::fromLatin1(referenceDigests()[3].abc);
    QTest::newRow("empty path") << QString() << QStringLiteral("Укажите файл.");
    QTest::newRow("only spaces") << QStringLiteral("  \t ") << QStringLiteral("Укажите файл.");
    QTest::newRow("spaces around the path are trimmed") << QStringLiteral("  <dir>/abc.txt \t") << abcSha256;
    QTest::newRow("directory") << QStringLiteral("<dir>") << kUnreadable;
    QTest::newRow("missing file") << QStringLiteral("<dir>/missing.txt") << kUnreadable;
    QTest::newRow("endless device /dev/zero") << QStringLiteral("/dev/zero") << kUnreadable;
    QTest::newRow("empty device /dev/null") << QStringLiteral("/dev/null") << kUnreadable;
}

void TestHashPage::resultTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("abc.txt")), "abc"));
    typed.replace(QStringLiteral("<dir>"), dir.path());

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    ui.result->setText(QStringLiteral("previous result"));
    ui.path->setText(typed);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    QCOMPARE(ui.result->text(), expected);
    QCOMPARE(ui.path->text(), typed);
    QVERIFY(ui.hash->isEnabled());
}

void TestHashPage::returnInThePathFieldStartsNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    QVERIFY(writeFile(path, "abc"));

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ui.path->setFocus();
    QTest::keyClicks(ui.path, path);
    QTest::keyClick(ui.path, Qt::Key_Return);
    QTest::keyClick(ui.path, Qt::Key_Enter);
    QCOMPARE(ui.path->text(), path);
    QCOMPARE(ui.result->text(), QString());
}

void TestHashPage::browse_data()
{
    QTest::addColumn<bool>("choose");

    QTest::newRow("cancelled: nothing changes") << false;
    QTest::newRow("file chosen: path filled in, result kept") << true;
}

void TestHashPage::browse()
{
    QFETCH(bool, choose);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picked.txt"));
    QVERIFY(writeFile(path, "abc"));

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    ui.path->setText(QStringLiteral("typed before"));
    ui.result->setText(QStringLiteral("earlier result"));

    // The dialog is modal: answer it from a timer once it is up.
    QString caption;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        if (choose) {
            // Typed into the dialog's file name field, as a user may do.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
    });
    answer.start();
    QTest::mouseClick(ui.browse, Qt::LeftButton);
    answer.stop();

    QCOMPARE(caption, QStringLiteral("Выберите файл"));
    QCOMPARE(ui.path->text(), choose ? path : QStringLiteral("typed before"));
    QCOMPARE(ui.result->text(), QStringLiteral("earlier result"));
}

void TestHashPage::busyWhileHashing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    QVERIFY(makeSparseFile(path, 64 * kMiB + 5));

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    ui.path->setText(path);

    // Can only run in the event pass that follows the first 64 MiB.
    bool seen = false;
    bool enabledDuringPass = true;
    QString textDuringPass;
    QTimer::singleShot(0, this, [&] {
        seen = true;
        enabledDuringPass = ui.hash->isEnabled();
        textDuringPass = ui.result->text();
        // A change of selector now only affects the next computation.
        ui.algorithm->setCurrentIndex(0);
    });
    QTest::mouseClick(ui.hash, Qt::LeftButton);

    QVERIFY(seen);
    QVERIFY(!enabledDuringPass);
    QCOMPARE(textDuringPass, QStringLiteral("⏳ Вычисление..."));
    QVERIFY(ui.hash->isEnabled());
    const QByteArray zeros(64 * kMiB + 5, '\0');
    QCOMPARE(ui.result->text(), QString::fromLatin1(QCryptographicHash::hash(zeros, QCryptographicHash::Sha256).toHex()));
}

// The real window, in its own event loop, closed while a large file is being
// hashed: the application must leave at the next pass, not after the file.
void TestHashPage::closingTheWindowEndsHashingAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    QVERIFY(makeSparseFile(path, 4096 * kMiB));

    MainWindow window;
    populateMainWindow(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAbstractButton *nav = nullptr;
    for (auto *button : window.findChildren<QAbstractButton *>(QStringLiteral("navButton")))
        if (button->text() == QStringLiteral("Хеш файлов"))
            nav = button;
    QVERIFY(nav);
    nav->click();
    auto *page = window.findChild<HashPage *>();
    QVERIFY(page && page->isVisible());
    HashPageUi ui(*page);
    QVERIFY(ui.complete());
    ui.path->setText(path);

    bool closed = false;
    int ticksAfterClose = 0;
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, this, [&] { ticksAfterClose += closed ? 1 : 0; });
    QTimer::singleShot(0, this, [&] {
        // Queued before hashing starts, so it runs in the first event pass.
        QTimer::singleShot(0, &window, [&] {
            closed = true;
            window.close();
        });
        ticker.start();
        ui.hash->click();
    });

    const int exitCode = QApplication::exec();

    QVERIFY(closed);
    QCOMPARE(exitCode, 0);
    // Without the stop, the remaining 4 GiB would give some sixty more passes.
    QVERIFY2(ticksAfterClose <= 2, QByteArray::number(ticksAfterClose).constData());
    QCOMPARE(ui.result->text(), QString());
    QVERIFY(ui.hash->isEnabled());
}

QTEST_MAIN(TestHashPage)
#include "tst_hashpage.moc"
