// "Все алгоритмы" on the hash page: every digest of a file in one table, the
// pasted digest looked for among them, a row copied, and the page as before
// while the box is clear.
#include "HashPage.h"
#include "ReferenceDigests.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

struct Ui
{
    explicit Ui(HashPage &page)
        : path(page.findChild<QLineEdit *>(QStringLiteral("input"))),
          algorithm(page.findChild<QComboBox *>()),
          all(page.findChild<QCheckBox *>(QStringLiteral("allAlgorithms"))),
          hash(page.findChild<QPushButton *>(QStringLiteral("primaryButton"))),
          result(page.findChild<QLineEdit *>(QStringLiteral("hashResult"))),
          expected(page.findChild<QLineEdit *>(QStringLiteral("expectedHash"))),
          verdict(page.findChild<QLabel *>(QStringLiteral("hashVerdict"))),
          copied(page.findChild<QLabel *>(QStringLiteral("copiedNote"))),
          table(page.findChild<QTableView *>(QStringLiteral("allDigests")))
    {
    }

    bool complete() const { return path && algorithm && all && hash && result && expected && verdict && copied && table; }

    // Computes and waits until the page is idle again.
    bool compute() const
    {
        QTest::mouseClick(hash, Qt::LeftButton);
        return QTest::qWaitFor([this] { return hash->isEnabled(); }, 120000);
    }

    QString verdictText() const
    {
        QTextDocument doc;
        doc.setHtml(verdict->text());
        return doc.toPlainText();
    }

    QStringList rows() const
    {
        QStringList shown;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            shown << table->model()->index(r, 0).data().toString() + QLatin1Char(' ')
                    + table->model()->index(r, 1).data().toString();
        return shown;
    }

    QLineEdit *path;
    QComboBox *algorithm;
    QCheckBox *all;
    QPushButton *hash;
    QLineEdit *result;
    QLineEdit *expected;
    QLabel *verdict;
    QLabel *copied;
    QTableView *table;
};

QStringList referenceRows()
{
    QStringList rows;
    for (const ReferenceDigest &d : referenceDigests())
        rows << QString::fromLatin1(d.pageName) + QLatin1Char(' ') + QString::fromLatin1(d.abc);
    return rows;
}

} // namespace

class TestAllDigestsPage : public QObject
{
    Q_OBJECT

private slots:
    void everyDigestOfTheFile();
    void pastedDigestFoundAmongThemAll_data();
    void pastedDigestFoundAmongThemAll();
    void rowCopiedByKeyOrDoubleClick();
    void clearBoxKeepsThePageAsItWas();
    void cancelAndUnreadableFile();
};

void TestAllDigestsPage::everyDigestOfTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    QVERIFY(writeFile(path, "abc"));

    HashPage page;
    Ui ui(page);
    QVERIFY(ui.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!ui.all->isChecked());
    QVERIFY(!ui.table->isVisible());

    // Keyboard only: the box takes focus and Space ticks it.
    ui.all->setFocus();
    QTest::keyClick(ui.all, Qt::Key_Space);
    QVERIFY(ui.all->isChecked());
    ui.algorithm->setCurrentIndex(5); // SHA-512: the one the field shows
    ui.path->setText(path);
    QVERIFY(ui.compute());

    QVERIFY(ui.table->isVisible());
    QCOMPARE(ui.rows(), referenceRows());
    QCOMPARE(ui.result->text(), QString::fromLatin1(referenceDigests()[5].abc));
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("hashSubject"))->text().contains(QStringLiteral("SHA-512")));
}

void TestAllDigestsPage::pastedDigestFoundAmongThemAll_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");

    const QList<ReferenceDigest> &refs = referenceDigests();
    QTest::newRow("SHA-512 while SHA-256 is chosen")
        << QString::fromLatin1(refs[5].abc) << QStringLiteral("✓ совпадает (SHA-512)");
    QTest::newRow("MD5 upper case with spaces")
        << QString::fromLatin1(refs[0].abc).toUpper().replace(QLatin1String("0"), QLatin1String("0 "))
        << QStringLiteral("✓ совпадает (MD5)");
    // Both have 64 digits; the one that matches is named.
    QTest::newRow("SHA3-256 beside SHA-256")
        << QString::fromLatin1(refs[6].abc) << QStringLiteral("✓ совпадает (SHA3-256)");
    // Compared with all eight: there is nothing else it might be.
    QTest::newRow("64 digits matching none")
        << QString(64, QLatin1Char('a')) << QStringLiteral("✗ не совпадает");
    QTest::newRow("a letter that is no digit")
        << QString::fromLatin1(refs[1].abc).replace(0, 1, QStringLiteral("я"))
        << QStringLiteral("✗ не совпадает — не шестнадцатеричные символы: «я» (U+044F)");
}

void TestAllDigestsPage::pastedDigestFoundAmongThemAll()
{
    QFETCH(QString, typed);
    QFETCH(QString, verdict);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    QVERIFY(writeFile(path, "abc"));
    HashPage page;
    Ui ui(page);
    QVERIFY(ui.complete());
    ui.all->setChecked(true);
    ui.path->setText(path);
    QVERIFY(ui.compute());
    ui.expected->setText(typed);
    QCOMPARE(ui.verdictText(), verdict);
}

void TestAllDigestsPage::rowCopiedByKeyOrDoubleClick()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    QVERIFY(writeFile(path, "abc"));
    HashPage page;
    Ui ui(page);
    QVERIFY(ui.complete());
    page.resize(820, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ui.all->setChecked(true);
    ui.path->setText(path);
    QVERIFY(ui.compute());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // Enter on the current row.
    ui.table->setFocus();
    ui.table->setCurrentIndex(ui.table->model()->index(6, 0));
    QTest::keyClick(ui.table->viewport(), Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(referenceDigests()[6].abc));
    QCOMPARE(ui.copied->text(), QStringLiteral("Скопировано"));

    // A double click on another row's digest.
    ui.table->scrollToTop();
    const QRect cell = ui.table->visualRect(ui.table->model()->index(0, 1));
    QVERIFY(ui.table->viewport()->rect().contains(cell.center()));
    // As a mouse sends it: a click, then the second press as a double click.
    QTest::mouseClick(ui.table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(ui.table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(referenceDigests()[0].abc));
}

void TestAllDigestsPage::clearBoxKeepsThePageAsItWas()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    QVERIFY(writeFile(path, "abc"));
    HashPage page;
    Ui ui(page);
    QVERIFY(ui.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ui.path->setText(path);
    ui.expected->setText(QString::fromLatin1(referenceDigests()[0].abc));

    // Clear: one digest, and a pasted MD5 is told apart from the SHA-256 shown.
    QVERIFY(ui.compute());
    QCOMPARE(ui.result->text(), QString::fromLatin1(referenceDigests()[3].abc));
    QVERIFY(!ui.table->isVisible());
    QCOMPARE(ui.verdictText(), QStringLiteral("✗ не совпадает — похоже на MD5"));
    // Ticking it afterwards shows nothing that was not computed.
    ui.all->setChecked(true);
    QVERIFY(!ui.table->isVisible());

    QVERIFY(ui.compute());
    QVERIFY(ui.table->isVisible());
    QCOMPARE(ui.verdictText(), QStringLiteral("✓ совпадает (MD5)"));
    // Cleared again: the table goes and the verdict is the single digest's.
    ui.all->setChecked(false);
    QVERIFY(!ui.table->isVisible());
    QCOMPARE(ui.verdictText(), QStringLiteral("✗ не совпадает — похоже на MD5"));
}

void TestAllDigestsPage::cancelAndUnreadableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("large.bin"));
    QVERIFY(makeSparseFile(big, 16384 * kMiB));
    HashPage page;
    Ui ui(page);
    QVERIFY(ui.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *progress = page.findChild<QProgressBar *>(QStringLiteral("hashProgress"));
    QPushButton *cancel = nullptr;
    for (auto *b : page.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Отмена"))
            cancel = b;
    QVERIFY(progress && cancel);

    ui.all->setChecked(true);
    ui.path->setText(big);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    QVERIFY(!ui.all->isEnabled());
    // The bar moves for all eight at once, then "Отмена" ends it.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 30000);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ui.hash->isEnabled(), 5000);
    QCOMPARE(ui.result->text(), QStringLiteral("Вычисление отменено."));
    QVERIFY(!ui.table->isVisible());
    QVERIFY(ui.all->isEnabled());

    ui.path->setText(dir.filePath(QStringLiteral("missing.bin")));
    QVERIFY(ui.compute());
    QCOMPARE(ui.result->text(), QStringLiteral("Не удалось прочитать файл."));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("hashSubject"))->text(), QStringLiteral("Такого файла нет."));
    QVERIFY(!ui.table->isVisible());
}

QTEST_MAIN(TestAllDigestsPage)
#include "tst_alldigestspage.moc"
