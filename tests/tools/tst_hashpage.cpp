// The file hash page: widgets, texts, selector and event passes, driven as a user would.
#include "HashPage.h"
#include "DesignWindow.h"
#include "MainWindow.h"
#include "ReferenceDigests.h"
#include "PageList.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QStyleOptionFrame>
#include <QCheckBox>
#include <QTableView>
#include <QUrl>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QRegularExpression>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

// The page hashes on a worker and its handlers return at once: a test waits
// until the page is idle again before it reads the result.
#define WAIT_UNTIL_IDLE(hashButton) QTRY_VERIFY_WITH_TIMEOUT((hashButton)->isEnabled(), 300000)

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

// "abc.txt" holding "abc" in `dir`; empty when it cannot be written.
QString abcFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    return writeFile(path, "abc") ? path : QString();
}

QPushButton *buttonNamed(QWidget &page, const QString &text)
{
    for (auto *b : page.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The hash page shown in the window at its least size, with the style sheet,
// once its area is 608 × 580; null when it did not come up.
HashPage *showInLeastWindow(MainWindow &window)
{
    QStackedWidget *stack = showDesignWindow(window);
    auto *page = window.findChild<HashPage *>();
    if (!stack || !page)
        return nullptr;
    stack->setCurrentWidget(page);
    return QTest::qWaitFor([page] { return page->size() == QSize(608, 580); }) ? page : nullptr;
}

// A row of the checksum table as shown: "name|first 8 digits|result".
QString rowText(const QTableView *table, int row)
{
    const QAbstractItemModel *m = table->model();
    return m->index(row, 0).data().toString() + QLatin1Char('|') + m->index(row, 1).data().toString().left(8)
        + QLatin1Char('|') + m->index(row, 2).data().toString();
}

QStringList rowTexts(const QTableView *table)
{
    QStringList rows;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        rows << rowText(table, r);
    return rows;
}

// Sends a drag of `urls` over `target` and drops it; true when it was taken.
bool dropUrls(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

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
    void enterInAFieldStartsTheHash_data();
    void enterInAFieldStartsTheHash();
    void inputsChangedWhileHashing_data();
    void inputsChangedWhileHashing();
    void digestShownWholeFromItsFirstDigit();
    void unreadableSaysWhy_data();
    void unreadableSaysWhy();
    void nameEndingInASpace_data();
    void nameEndingInASpace();
    void longListNeverStallsTheWindow();
    void cancelStopsAListBetweenFiles();
    void closingMidListStopsAtOnce();
    void focusComesBackToThePath();
    void listedNameThatIsNotUtf8();
    void browse_data();
    void browse();
    void busyWhileHashing();
    void closingTheWindowEndsHashingAtOnce();
    void addedControlsDefaults();
    void progressAndCancel();
    void expectedDigest_data();
    void expectedDigest();
    void dropFillsThePathOnly_data();
    void dropFillsThePathOnly();
    void copyPutsTheDigestOnTheClipboard();
    void checksumFileTable();
    void listShowsFailuresFirst();
    void captionKeepsItsEnds_data();
    void captionKeepsItsEnds();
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
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(ui.result->text(), expected);
    QVERIFY(ui.hash->isEnabled());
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
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(ui.result->text(), expected);
    QCOMPARE(ui.path->text(), typed);
    QVERIFY(ui.hash->isEnabled());
}

void TestHashPage::enterInAFieldStartsTheHash_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");

    QTest::newRow("Return in the path field") << QStringLiteral("input") << int(Qt::Key_Return);
    QTest::newRow("Enter in the path field") << QStringLiteral("input") << int(Qt::Key_Enter);
    QTest::newRow("Return in the expected digest") << QStringLiteral("expectedHash") << int(Qt::Key_Return);
}

void TestHashPage::enterInAFieldStartsTheHash()
{
    QFETCH(QString, field);
    QFETCH(int, key);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = abcFile(dir);
    QVERIFY(!path.isEmpty());

    HashPage page;
    HashPageUi ui(page);
    auto *edit = page.findChild<QLineEdit *>(field);
    QVERIFY(ui.complete() && edit);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ui.path->setText(path);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key));
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(ui.path->text(), path);
    QCOMPARE(ui.result->text(), QString::fromLatin1(referenceDigests()[3].abc));
}

namespace {

// Text of the line under the result: what the digest is of, or why none came.
QString subjectOf(HashPage &page)
{
    auto *label = page.findChild<QLabel *>(QStringLiteral("hashSubject"));
    return label ? label->accessibleDescription() : QStringLiteral("<no hashSubject>");
}

QString plainVerdict(HashPage &page)
{
    QTextDocument doc;
    doc.setHtml(page.findChild<QLabel *>(QStringLiteral("hashVerdict"))->text());
    return doc.toPlainText();
}

} // namespace

void TestHashPage::inputsChangedWhileHashing_data()
{
    QTest::addColumn<QString>("changed"); // the input changed while hashing
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("marked"); // the caption notes that the choice changed

    QTest::newRow("algorithm") << QStringLiteral("algorithm") << QStringLiteral("✓ совпадает") << true;
    QTest::newRow("path") << QStringLiteral("path") << QStringLiteral("✓ совпадает") << true;
    QTest::newRow("expected digest")
        << QStringLiteral("expected") << QStringLiteral("✗ не совпадает — похоже на MD5") << false;
}

// Each input is changed 300 ms into hashing a 1 GiB file: the result stays
// the digest of what was asked, says so, and is judged against that alone.
void TestHashPage::inputsChangedWhileHashing()
{
    QFETCH(QString, changed);
    QFETCH(QString, verdict);
    QFETCH(bool, marked);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("big.iso"));
    QVERIFY(makeSparseFile(big, 1024 * kMiB));
    const QString other = abcFile(dir);
    QVERIFY(!other.isEmpty());
    const QString bigSha256 = toolDigest(QStringLiteral("sha256sum"), {big});
    QVERIFY(!bigSha256.isEmpty());

    HashPage page;
    HashPageUi ui(page);
    auto *expected = page.findChild<QLineEdit *>(QStringLiteral("expectedHash"));
    auto *copy = buttonNamed(page, QStringLiteral("Копировать"));
    QVERIFY(ui.complete() && expected && copy);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ui.path->setText(big);
    expected->setText(bigSha256);

    bool changedWhileBusy = false;
    QTimer::singleShot(300, this, [&] {
        changedWhileBusy = !ui.hash->isEnabled();
        if (changed == QLatin1String("algorithm"))
            ui.algorithm->setCurrentIndex(0);
        else if (changed == QLatin1String("path"))
            ui.path->setText(other);
        else
            expected->setText(QString::fromLatin1(referenceDigests()[0].abc));
    });
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QVERIFY2(changedWhileBusy, "the hash ended before the input was changed");

    QCOMPARE(ui.result->text(), bigSha256);
    QCOMPARE(plainVerdict(page), verdict);
    // The caption names the file by its whole path while the line has room.
    const QString caption = QStringLiteral("SHA-256 · ") + big;
    QCOMPARE(subjectOf(page), marked ? caption + QStringLiteral(" — вычислен до изменения выбора") : caption);
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), bigSha256);
}

// At the window's least size the digest stands whole, from its first digit.
void TestHashPage::digestShownWholeFromItsFirstDigit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = abcFile(dir);
    QVERIFY(!path.isEmpty());

    MainWindow window;
    populateMainWindow(window);
    window.resize(820, 580);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (auto *button : window.findChildren<QAbstractButton *>(QStringLiteral("navButton")))
        if (button->text() == QStringLiteral("Хеш файлов"))
            button->click();
    auto *page = window.findChild<HashPage *>();
    QVERIFY(page && page->isVisible());
    HashPageUi ui(*page);
    QVERIFY(ui.complete());
    ui.path->setText(path);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);

    const QString digest = QString::fromLatin1(referenceDigests()[3].abc);
    QCOMPARE(ui.result->text(), digest);
    QCOMPARE(ui.result->cursorPosition(), 0);
    QCOMPARE(subjectOf(*page), QStringLiteral("SHA-256 · ") + path);
    // What a line edit keeps for text: its style's contents rectangle (the
    // style sheet's border and padding taken off), less its text margins and
    // the two pixels a side it keeps inside them.
    QStyleOptionFrame frame;
    frame.initFrom(ui.result);
    frame.rect = ui.result->rect();
    frame.lineWidth = ui.result->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, ui.result);
    const QRect contents = ui.result->style()->subElementRect(QStyle::SE_LineEditContents, &frame, ui.result);
    const int room = contents.width() - ui.result->textMargins().left() - ui.result->textMargins().right() - 4;
    const int needed = ui.result->fontMetrics().horizontalAdvance(digest);
    QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 px needed, %2 px there").arg(needed).arg(room)));
}

void TestHashPage::unreadableSaysWhy_data()
{
    QTest::addColumn<QString>("typed"); // "<dir>" stands for a scratch folder
    QTest::addColumn<QString>("why");

    QTest::newRow("missing file") << QStringLiteral("<dir>/missing.txt") << QStringLiteral("Такого файла нет.");
    QTest::newRow("folder") << QStringLiteral("<dir>") << QStringLiteral("Это папка, а не файл.");
    QTest::newRow("device") << QStringLiteral("/dev/zero")
                            << QStringLiteral("Это не обычный файл (устройство или канал).");
    // Root reads a file of mode 000, but not a write-only kernel setting.
    QTest::newRow("no permission") << (::geteuid() == 0 ? QStringLiteral("/proc/sys/vm/drop_caches")
                                                        : QStringLiteral("<dir>/secret"))
                                   << QStringLiteral("Нет прав на чтение файла.");
}

void TestHashPage::unreadableSaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(QString, why);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString secret = dir.filePath(QStringLiteral("secret"));
    QVERIFY(writeFile(secret, "abc"));
    QVERIFY(QFile::setPermissions(secret, QFileDevice::Permissions()));
    typed.replace(QStringLiteral("<dir>"), dir.path());

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    // A digest shown before is no longer what the line describes.
    ui.path->setText(abcFile(dir));
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(subjectOf(page), QStringLiteral("SHA-256 · ") + abcFile(dir));

    ui.path->setText(typed);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(ui.result->text(), kUnreadable);
    QCOMPARE(subjectOf(page), why);
}

void TestHashPage::nameEndingInASpace_data()
{
    QTest::addColumn<QString>("typed"); // relative to the scratch folder
    QTest::addColumn<QByteArray>("hashed"); // content of the file whose digest is shown

    QTest::newRow("the name with its space exists") << QStringLiteral("file ") << QByteArray("with a space");
    QTest::newRow("the name without it exists") << QStringLiteral("only ") << QByteArray("only");
    QTest::newRow("both exist, leading spaces too") << QStringLiteral(" file ") << QByteArray("plain");
}

void TestHashPage::nameEndingInASpace()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, hashed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file ")), "with a space"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "plain"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("only")), "only"));

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    // " file " is no name in the folder: the trimmed path is.
    ui.path->setText(typed.startsWith(QLatin1Char(' ')) ? QLatin1Char(' ') + dir.filePath(typed.mid(1))
                                                         : dir.filePath(typed));
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(ui.result->text(), QString::fromLatin1(QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex()));
}

namespace {

// Processor time the calling thread has used.
qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// `count` empty files and a SHA256SUMS listing them, in `dir`.
QString emptyFilesListed(const QTemporaryDir &dir, int count)
{
    const QByteArray emptySha256 = referenceDigests()[3].empty;
    QByteArray list;
    list.reserve(count * 80);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "f" + QByteArray::number(i);
        QFile f(dir.filePath(QString::fromLatin1(name)));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        list += emptySha256 + "  " + name + '\n';
    }
    const QString sums = dir.filePath(QStringLiteral("SHA256SUMS"));
    return writeFile(sums, list) ? sums : QString();
}

// A shown page at 820 × 580 and a list of `count` empty files.
struct LongList
{
    explicit LongList(int count) : sums(emptyFilesListed(dir, count))
    {
        page.resize(820, 580);
        page.show();
    }

    bool ready() { return !sums.isEmpty() && QTest::qWaitForWindowExposed(&page) && table && summary; }

    QTemporaryDir dir;
    QString sums;
    HashPage page;
    QTableView *table = page.findChild<QTableView *>(QStringLiteral("checksumTable"));
    QLabel *summary = page.findChild<QLabel *>(QStringLiteral("checksumSummary"));
};

} // namespace

// 100 000 listed files: the window's thread never stops for long, and the
// table shows every row with its result.
void TestHashPage::longListNeverStallsTheWindow()
{
    constexpr int kFiles = 100000;
    LongList list(kFiles);
    QVERIFY(list.ready());
    auto &[dir, sums, page, table, summary] = list;

    QElapsedTimer clock;
    qint64 last = -1;
    qint64 lastCpu = 0;
    qint64 widest = 0;
    qint64 widestCpu = 0;
    int shownBeforeTheEnd = 0;
    bool sortableWhileChecking = false;
    QTimer ticker;
    ticker.setInterval(5);
    connect(&ticker, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        const qint64 cpu = threadCpuMs();
        if (last >= 0 && now - last > 50)
            qInfo("gap %lld ms (%lld ms on the processor) at %lld ms, %d rows, %s", now - last, cpu - lastCpu, now,
                  table->model()->rowCount(), qPrintable(summary->text()));
        if (last >= 0) {
            widest = std::max(widest, now - last);
            widestCpu = std::max(widestCpu, cpu - lastCpu);
        }
        last = now;
        lastCpu = cpu;
        if (summary->text().startsWith(QStringLiteral("⏳")) && table->model()->rowCount() > 0) {
            ++shownBeforeTheEnd;
            // Rows coming into a list sorted by another column would land all over it.
            sortableWhileChecking |= table->horizontalHeader()->sectionsClickable();
        }
    });
    clock.start();
    ticker.start();
    page.verifyChecksumFile(sums);
    WAIT_UNTIL_IDLE(page.findChild<QPushButton *>(QStringLiteral("primaryButton")));
    const qint64 total = clock.elapsed();
    ticker.stop();

    qInfo("%d files in %lld ms, longest stall %lld ms, longest run on the processor between ticks %lld ms", kFiles,
          total, widest, widestCpu);
    QCOMPARE(summary->text(), QStringLiteral("Проверено файлов: %1 — совпадают: %1").arg(kFiles));
    QCOMPARE(table->model()->rowCount(), kFiles);
    for (int row : {0, kFiles / 2, kFiles - 1})
        QVERIFY2(rowText(table, row).startsWith(QStringLiteral("f%1|").arg(row))
                     && rowText(table, row).endsWith(QStringLiteral("|✓ совпадает")),
                 qPrintable(rowText(table, row)));
    QVERIFY2(shownBeforeTheEnd > 0, "no result was shown before the whole list was done");
    QVERIFY(!sortableWhileChecking);
    QVERIFY(table->horizontalHeader()->sectionsClickable());
    // Judged by the window thread's own processor time, which the page
    // controls: on a machine shared by several builds the thread may wait for
    // a processor far longer than it works (the gaps above show both).
#if defined(__SANITIZE_ADDRESS__)
    // Checked code runs six to eight times slower (sorting 100 000 rows: 34 ms
    // unchecked, 204 ms checked); the same budget as the command pages' there.
    constexpr qint64 kLongestWork = 400;
#else
    constexpr qint64 kLongestWork = 50;
#endif
    QVERIFY2(widestCpu <= kLongestWork,
             qPrintable(QStringLiteral("the window worked %1 ms at a stretch").arg(widestCpu)));

    // Filtering and sorting the whole list are single steps of their own.
    auto *failuresOnly = page.findChild<QCheckBox *>(QStringLiteral("failuresOnly"));
    QVERIFY(failuresOnly);
    QHeaderView *header = table->horizontalHeader();
    const QPoint onName(header->sectionViewportPosition(0) + 10, header->height() / 2);
    const auto cpuOf = [](const std::function<void()> &step) {
        const qint64 before = threadCpuMs();
        step();
        return threadCpuMs() - before;
    };
    const qint64 hiding = cpuOf([&] { QTest::mouseClick(failuresOnly, Qt::LeftButton); });
    QCOMPARE(table->model()->rowCount(), 0);
    const qint64 showing = cpuOf([&] { QTest::mouseClick(failuresOnly, Qt::LeftButton); });
    QCOMPARE(table->model()->rowCount(), kFiles);
    const qint64 sorting = cpuOf([&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName); });
    qInfo("only failures %lld ms, all again %lld ms, sorted by name %lld ms", hiding, showing, sorting);
    QCOMPARE(rowText(table, 1).section(QLatin1Char('|'), 0, 0), QStringLiteral("f1"));
    QCOMPARE(rowText(table, 2).section(QLatin1Char('|'), 0, 0), QStringLiteral("f10"));
    for (qint64 ms : {hiding, showing, sorting})
        QVERIFY2(ms <= kLongestWork, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

void TestHashPage::cancelStopsAListBetweenFiles()
{
    constexpr int kFiles = 30000;
    LongList list(kFiles);
    QVERIFY(list.ready());
    auto &[dir, sums, page, table, summary] = list;
    auto *cancel = buttonNamed(page, QStringLiteral("Отмена"));
    QVERIFY(cancel);

    // Pressed as soon as the first results are in.
    QElapsedTimer sinceCancel;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (sinceCancel.isValid() || !summary->text().contains(QStringLiteral("проверено")))
            return;
        sinceCancel.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watch.start();
    page.verifyChecksumFile(sums);
    WAIT_UNTIL_IDLE(page.findChild<QPushButton *>(QStringLiteral("primaryButton")));
    watch.stop();
    QVERIFY2(sinceCancel.isValid(), qPrintable(summary->text()));
    const qint64 ms = sinceCancel.elapsed();

    qInfo("ready %lld ms after Отмена: %s", ms, qPrintable(summary->text()));
    static const QRegularExpression told(QStringLiteral("^Проверка отменена после (\\d+) из 30000 файлов\\. "
                                                        "Проверено файлов: (\\d+) — совпадают: (\\d+)$"));
    const QRegularExpressionMatch m = told.match(summary->text());
    QVERIFY2(m.hasMatch(), qPrintable(summary->text()));
    QCOMPARE(m.captured(1), m.captured(2));
    QVERIFY(m.captured(1).toInt() < kFiles);
    QVERIFY2(ms < 1000, QByteArray::number(ms).constData());
    // Rows come with their results: the files not reached are not listed.
    QCOMPARE(table->model()->rowCount(), m.captured(1).toInt());
    QVERIFY(buttonNamed(page, QStringLiteral("Проверить по файлу сумм..."))->isEnabled());
}

// The page goes while a list is checked: its job stops within a file and
// nothing it hands over afterwards reaches the gone table.
void TestHashPage::closingMidListStopsAtOnce()
{
    QTemporaryDir dir;
    const QString sums = emptyFilesListed(dir, 30000);
    QVERIFY(!sums.isEmpty());
    auto page = std::make_unique<HashPage>();
    auto *summary = page->findChild<QLabel *>(QStringLiteral("checksumSummary"));
    QVERIFY(summary);
    page->show();
    page->verifyChecksumFile(sums);
    QTRY_VERIFY_WITH_TIMEOUT(summary->text().contains(QStringLiteral("проверено")), 60000);
    QElapsedTimer clock;
    clock.start();
    page.reset();
    QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()).constData());
    // Whatever was queued for the page is dropped, not delivered to freed objects.
    QTest::qWait(200);
}

// "Вычислить" is off while it works, which sends its focus away; when the
// digest is in, the focus is back in the path field.
void TestHashPage::focusComesBackToThePath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("образ.iso"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(256) * 1024 * 1024));
    file.close();
    HashPage page;
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto *pathEdit = page.findChild<QLineEdit *>(QStringLiteral("input"));
    auto *hash = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    QVERIFY(pathEdit && hash);
    pathEdit->setText(path);
    hash->setFocus();
    QTest::keyClick(hash, Qt::Key_Space);
    QVERIFY(!hash->isEnabled());
    QVERIFY(page.focusWidget() != hash);
    QTRY_VERIFY_WITH_TIMEOUT(hash->isEnabled(), 60000);
    QCOMPARE(page.focusWidget(), static_cast<QWidget *>(pathEdit));
}

// A listed name that is not valid UTF-8 is found by its bytes and shown with
// replacement characters.
void TestHashPage::listedNameThatIsNotUtf8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray raw = "caf\xe9.txt";
    const QByteArray full = QFile::encodeName(dir.path()) + '/' + raw;
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), ssize_t(3));
    ::close(fd);
    const QString sums = dir.filePath(QStringLiteral("SHA256SUMS"));
    QVERIFY(writeFile(sums, QByteArray(referenceDigests()[3].abc) + "  " + raw + '\n'));

    HashPage page;
    auto *table = page.findChild<QTableView *>(QStringLiteral("checksumTable"));
    auto *summary = page.findChild<QLabel *>(QStringLiteral("checksumSummary"));
    QVERIFY(table && summary);
    page.verifyChecksumFile(sums);
    WAIT_UNTIL_IDLE(page.findChild<QPushButton *>(QStringLiteral("primaryButton")));
    ::unlink(full.constData()); // QTemporaryDir cannot remove what it cannot name

    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("caf\uFFFD.txt"));
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("✓ совпадает"));
    QCOMPARE(summary->text(), QStringLiteral("Проверено файлов: 1 — совпадают: 1"));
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
    WAIT_UNTIL_IDLE(ui.hash);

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

void TestHashPage::addedControlsDefaults()
{
    HashPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The designed names stay unique on the page.
    QCOMPARE(page.findChildren<QPushButton *>(QStringLiteral("primaryButton")).size(), 1);
    QCOMPARE(page.findChildren<QLineEdit *>(QStringLiteral("input")).size(), 1);
    QCOMPARE(page.findChildren<QLineEdit *>(QStringLiteral("hashResult")).size(), 1);
    QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("secondaryButton"))->text(), QStringLiteral("Обзор..."));

    auto *progress = page.findChild<QProgressBar *>();
    auto *cancel = buttonNamed(page, QStringLiteral("Отмена"));
    auto *copy = buttonNamed(page, QStringLiteral("Копировать"));
    auto *checksum = buttonNamed(page, QStringLiteral("Проверить по файлу сумм..."));
    auto *expected = page.findChild<QLineEdit *>(QStringLiteral("expectedHash"));
    auto *table = page.findChild<QTableView *>(QStringLiteral("checksumTable"));
    auto *failuresOnly = page.findChild<QCheckBox *>(QStringLiteral("failuresOnly"));
    QVERIFY(progress && cancel && copy && checksum && expected && table && failuresOnly);
    QVERIFY(!progress->isVisible());
    QVERIFY(!cancel->isVisible());
    QVERIFY(!copy->isEnabled());
    QVERIFY(checksum->isEnabled());
    QVERIFY(!table->isVisible());
    QVERIFY(!failuresOnly->isVisible());
    QVERIFY(!failuresOnly->isChecked());
    QCOMPARE(expected->text(), QString());
    QCOMPARE(expected->accessibleName(), QStringLiteral("Ожидаемый хеш"));
    for (QWidget *w : QList<QWidget *>{progress, cancel, copy, checksum, expected, table, failuresOnly,
                                       page.findChild<QLabel *>(QStringLiteral("hashVerdict")),
                                       page.findChild<QLabel *>(QStringLiteral("copiedNote")),
                                       page.findChild<QLabel *>(QStringLiteral("checksumSummary"))}) {
        QVERIFY(w);
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
}

void TestHashPage::progressAndCancel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    // Half a minute or more of SHA3-512 if nothing stops it.
    QVERIFY(makeSparseFile(path, 16384 * kMiB));

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *progress = page.findChild<QProgressBar *>();
    auto *cancel = buttonNamed(page, QStringLiteral("Отмена"));
    auto *checksum = buttonNamed(page, QStringLiteral("Проверить по файлу сумм..."));
    QVERIFY(progress && cancel && checksum);
    ui.path->setText(path);
    ui.algorithm->setCurrentIndex(7);

    // Watches the page while it hashes; once the bar has moved, presses "Отмена".
    QString progressText;
    bool busy = false;
    QElapsedTimer sinceCancel;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        // On a loaded machine the first reports can stay below one permille of 16 GiB.
        if (sinceCancel.isValid() || !progress->format().contains(QStringLiteral("МБ/с")) || progress->value() == 0)
            return;
        progressText = progress->format();
        busy = !ui.hash->isEnabled() && !checksum->isEnabled() && progress->isVisible() && cancel->isVisible()
            && ui.result->text() == QStringLiteral("⏳ Вычисление...") && progress->value() > 0;
        sinceCancel.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watch.start();
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    const qint64 cancelMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
    watch.stop();

    QVERIFY(busy);
    QVERIFY2(progressText.contains(QStringLiteral(" из 16.0 ГБ · ")) && progressText.contains(QStringLiteral("осталось")),
             qPrintable(progressText));
    qInfo("ready %lld ms after Отмена", cancelMs);
    QVERIFY2(cancelMs >= 0 && cancelMs < 1000, QByteArray::number(cancelMs).constData());
    QCOMPARE(ui.result->text(), QStringLiteral("Вычисление отменено."));
    QVERIFY(ui.hash->isEnabled());
    QVERIFY(checksum->isEnabled());
    QVERIFY(!progress->isVisible());
    QVERIFY(!cancel->isVisible());
}

void TestHashPage::expectedDigest_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict"); // plain text of the verdict label

    const QList<ReferenceDigest> &refs = referenceDigests();
    QTest::newRow("match, upper case with spaces")
        << 3 << QString::fromLatin1(refs[3].abc).toUpper().insert(8, QLatin1Char(' ')) << QStringLiteral("✓ совпадает");
    QTest::newRow("mismatch of the same length")
        << 3 << QString::fromLatin1(refs[3].empty) << QStringLiteral("✗ не совпадает");
    QTest::newRow("MD5 digest while SHA-256 is chosen")
        << 3 << QString::fromLatin1(refs[0].abc) << QStringLiteral("✗ не совпадает — похоже на MD5");
    QTest::newRow("SHA-256 digest while MD5 is chosen")
        << 0 << QString::fromLatin1(refs[3].abc) << QStringLiteral("✗ не совпадает — похоже на SHA-256 или SHA3-256");
    QTest::newRow("nothing expected: no verdict") << 3 << QString() << QString();
}

void TestHashPage::expectedDigest()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, verdict);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = abcFile(dir);
    QVERIFY(!path.isEmpty());

    HashPage page;
    HashPageUi ui(page);
    auto *expected = page.findChild<QLineEdit *>(QStringLiteral("expectedHash"));
    auto *label = page.findChild<QLabel *>(QStringLiteral("hashVerdict"));
    QVERIFY(ui.complete() && expected && label);
    const auto plain = [label] {
        QTextDocument doc;
        doc.setHtml(label->text());
        return doc.toPlainText();
    };

    // Typed before hashing: judged when the digest comes.
    expected->setText(typed);
    QCOMPARE(plain(), QString());
    ui.algorithm->setCurrentIndex(index);
    ui.path->setText(path);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(plain(), verdict);
    if (!verdict.isEmpty())
        QVERIFY(label->text().contains(verdict.startsWith(QStringLiteral("✓")) ? QStringLiteral("#2e7d32")
                                                                               : QStringLiteral("#c62828")));
    // Pasted afterwards: judged at once; the result field keeps the digest.
    expected->clear();
    QCOMPARE(plain(), QString());
    expected->setText(typed);
    QCOMPARE(plain(), verdict);
    QCOMPARE(ui.result->text(), QString::fromLatin1(index == 0 ? referenceDigests()[0].abc : referenceDigests()[3].abc));
    // A failed computation leaves nothing to judge.
    ui.path->setText(dir.filePath(QStringLiteral("missing")));
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(ui.result->text(), kUnreadable);
    QCOMPARE(plain(), QString());
}

void TestHashPage::dropFillsThePathOnly_data()
{
    QTest::addColumn<QString>("target"); // object name of the widget dropped on; empty: the page
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("taken");

    QTest::newRow("one file on the page") << QString() << 1 << true;
    QTest::newRow("one file on the path field") << QStringLiteral("input") << 1 << true;
    QTest::newRow("one file on the result field") << QStringLiteral("hashResult") << 1 << true;
    QTest::newRow("two files are refused") << QString() << 2 << false;
    QTest::newRow("a web address is refused") << QString() << 0 << false;
}

void TestHashPage::dropFillsThePathOnly()
{
    QFETCH(QString, target);
    QFETCH(int, files);
    QFETCH(bool, taken);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("dropped file.txt"));
    QVERIFY(writeFile(path, "abc"));
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i)
        urls << QUrl::fromLocalFile(path);
    if (files == 0)
        urls << QUrl(QStringLiteral("https://example.org/file.iso"));

    HashPage page;
    HashPageUi ui(page);
    QVERIFY(ui.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ui.path->setText(QStringLiteral("typed before"));
    ui.result->setText(QStringLiteral("earlier result"));
    QWidget *on = target.isEmpty() ? static_cast<QWidget *>(&page) : page.findChild<QWidget *>(target);
    QVERIFY(on);

    QCOMPARE(dropUrls(on, urls), taken);
    QCOMPARE(ui.path->text(), taken ? path : QStringLiteral("typed before"));
    // Nothing starts by itself.
    QCOMPARE(ui.result->text(), QStringLiteral("earlier result"));
    QVERIFY(ui.hash->isEnabled());
}

void TestHashPage::copyPutsTheDigestOnTheClipboard()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = abcFile(dir);
    QVERIFY(!path.isEmpty());

    HashPage page;
    HashPageUi ui(page);
    auto *copy = buttonNamed(page, QStringLiteral("Копировать"));
    auto *note = page.findChild<QLabel *>(QStringLiteral("copiedNote"));
    QVERIFY(ui.complete() && copy && note);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // Only a digest can be copied, not a message.
    ui.path->setText(dir.filePath(QStringLiteral("missing")));
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QVERIFY(!copy->isEnabled());

    ui.path->setText(path);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(referenceDigests()[3].abc));
    QCOMPARE(note->text(), QStringLiteral("Скопировано"));
    QTRY_COMPARE_WITH_TIMEOUT(note->text(), QString(), 5000);
}

void TestHashPage::checksumFileTable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList names = {QStringLiteral("a.txt"), QStringLiteral("b.bin"), QStringLiteral("c.txt")};
    for (const QString &name : names)
        QVERIFY(writeFile(dir.filePath(name), name.toUtf8()));
    QProcess sum;
    sum.setWorkingDirectory(dir.path());
    sum.start(QStringLiteral("sha256sum"), names);
    QVERIFY(sum.waitForFinished(30000) && sum.exitCode() == 0);
    const QString sums = dir.filePath(QStringLiteral("SHA256SUMS"));
    QVERIFY(writeFile(sums, sum.readAllStandardOutput() + "not a checksum line\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.bin")), "changed"));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("c.txt"))));

    HashPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *table = page.findChild<QTableView *>(QStringLiteral("checksumTable"));
    auto *summary = page.findChild<QLabel *>(QStringLiteral("checksumSummary"));
    QVERIFY(table && summary);
    page.verifyChecksumFile(sums);
    WAIT_UNTIL_IDLE(page.findChild<QPushButton *>(QStringLiteral("primaryButton")));
    // The table must not widen the window past its 820 px (navigation panel included).
    constexpr int kPageWidthBudget = 600;
    QVERIFY2(page.minimumSizeHint().width() <= kPageWidthBudget, QByteArray::number(page.minimumSizeHint().width()));

    QVERIFY(table->isVisible());
    const QStringList rows = rowTexts(table);
    const QString aDigest = QString::fromLatin1(QCryptographicHash::hash("a.txt", QCryptographicHash::Sha256).toHex());
    const QString bDigest = QString::fromLatin1(QCryptographicHash::hash("b.bin", QCryptographicHash::Sha256).toHex());
    const QString cDigest = QString::fromLatin1(QCryptographicHash::hash("c.txt", QCryptographicHash::Sha256).toHex());
    // Failures first.
    QCOMPARE(rows, (QStringList{QStringLiteral("b.bin|") + bDigest.left(8) + QStringLiteral("|✗ не совпадает"),
                                QStringLiteral("c.txt|") + cDigest.left(8) + QStringLiteral("|✗ нет файла"),
                                QStringLiteral("a.txt|") + aDigest.left(8) + QStringLiteral("|✓ совпадает")}));
    QCOMPARE(summary->text(), QStringLiteral("Проверено файлов: 3 — совпадают: 1, не совпадают: 1, нет файла: 1, "
                                             "пропущено строк: 1"));

    // A file that is no checksum file says so and shows no table.
    page.verifyChecksumFile(dir.filePath(QStringLiteral("a.txt")));
    WAIT_UNTIL_IDLE(page.findChild<QPushButton *>(QStringLiteral("primaryButton")));
    QVERIFY(!table->isVisible());
    QCOMPARE(summary->text(), QStringLiteral("В файле нет строк с контрольными суммами."));
    page.verifyChecksumFile(QStringLiteral("/dev/zero"));
    WAIT_UNTIL_IDLE(page.findChild<QPushButton *>(QStringLiteral("primaryButton")));
    QCOMPARE(summary->text(), QStringLiteral("Не удалось прочитать файл сумм."));
}

// 40 listed files, one changed and one gone, at the page's least size: the two
// failures lead, "Только ошибки" leaves them alone, and six rows show at once.
void TestHashPage::listShowsFailuresFirst()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray list;
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        names << QStringLiteral("файл-%1.bin").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(writeFile(dir.filePath(names.last()), names.last().toUtf8()));
        list += QCryptographicHash::hash(names.last().toUtf8(), QCryptographicHash::Sha256).toHex() + "  "
            + names.last().toUtf8() + '\n';
    }
    const QString sums = dir.filePath(QStringLiteral("SHA256SUMS"));
    QVERIFY(writeFile(sums, list));
    QVERIFY(writeFile(dir.filePath(names[17]), "changed"));
    QVERIFY(QFile::remove(dir.filePath(names[29])));

    // In the window at its least size, with the style sheet that sets the rows' heights.
    MainWindow window;
    HashPage *shown = showInLeastWindow(window);
    QVERIFY(shown);
    HashPage &page = *shown;
    HashPageUi ui(page);
    auto *table = page.findChild<QTableView *>(QStringLiteral("checksumTable"));
    auto *failuresOnly = page.findChild<QCheckBox *>(QStringLiteral("failuresOnly"));
    auto *expected = page.findChild<QLineEdit *>(QStringLiteral("expectedHash"));
    QVERIFY(ui.complete() && table && failuresOnly && expected);

    // A file checked against its digest first: its verdict is no part of the list's check.
    ui.path->setText(dir.filePath(names[0]));
    expected->setText(QString::fromLatin1(QCryptographicHash::hash(names[0].toUtf8(), QCryptographicHash::Sha256).toHex()));
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(plainVerdict(page), QStringLiteral("✓ совпадает"));
    page.verifyChecksumFile(sums);
    QCOMPARE(plainVerdict(page), QString());
    QCOMPARE(ui.result->text(), QString());
    QCOMPARE(subjectOf(page), QString());
    QVERIFY(!expected->isVisible());
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(plainVerdict(page), QString());

    const auto row = [&](int i, const char *result) {
        return names[i] + QLatin1Char('|')
            + QString::fromLatin1(QCryptographicHash::hash(names[i].toUtf8(), QCryptographicHash::Sha256).toHex().left(8))
            + QLatin1Char('|') + QString::fromUtf8(result);
    };
    QStringList failuresFirst{row(17, "✗ не совпадает"), row(29, "✗ нет файла")};
    for (int i = 0; i < 40; ++i)
        if (i != 17 && i != 29)
            failuresFirst << row(i, "✓ совпадает");
    QCOMPARE(rowTexts(table), failuresFirst);

    int whole = 0;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        whole += table->viewport()->rect().contains(table->visualRect(table->model()->index(r, 0))) ? 1 : 0;
    qInfo("%d whole rows show", whole);
    QVERIFY2(whole >= 6, qPrintable(QStringLiteral("%1 whole rows show").arg(whole)));

    QVERIFY(failuresOnly->isVisible());
    QTest::mouseClick(failuresOnly, Qt::LeftButton);
    QCOMPARE(rowTexts(table), failuresFirst.mid(0, 2));
    // By keyboard too: Space on the box, and Tab goes on to the list's button beside it.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    failuresOnly->setFocus();
    QTest::keyClick(failuresOnly, Qt::Key_Space);
    QCOMPARE(rowTexts(table), failuresFirst);
    QTest::keyClick(failuresOnly, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), buttonNamed(page, QStringLiteral("Проверить по файлу сумм...")));

    // Once the check has ended, a header sorts by its column, and again the other way.
    QHeaderView *header = table->horizontalHeader();
    const QPoint onName(header->sectionViewportPosition(0) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
    QCOMPARE(rowTexts(table).first(), row(0, "✓ совпадает"));
    QCOMPARE(rowTexts(table).at(17), row(17, "✗ не совпадает"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
    QCOMPARE(rowTexts(table).first(), row(39, "✓ совпадает"));

    // A file hashed again folds the list away and brings the expected digest back.
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QVERIFY(!table->isVisible());
    QVERIFY(!failuresOnly->isVisible());
    QVERIFY(expected->isVisible());
    QCOMPARE(plainVerdict(page), QStringLiteral("✓ совпадает"));

    // The next list starts again with failures first, whatever order was chosen.
    page.verifyChecksumFile(sums);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(rowTexts(table), failuresFirst);
}

void TestHashPage::captionKeepsItsEnds_data()
{
    QTest::addColumn<bool>("changedSince"); // the path field edited after the hash

    QTest::newRow("as computed") << false;
    QTest::newRow("path changed since") << true;
}

// A long Cyrillic path at the page's least width: the caption loses folders
// and the middle of the name, never the algorithm, the extension or the note.
void TestHashPage::captionKeepsItsEnds()
{
    QFETCH(bool, changedSince);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Загрузки/Дистрибутивы и образы дисков/Рабочие станции отдела снабжения"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Образ установочного диска рабочей станции — выпуск 2026 года.iso");
    QVERIFY(writeFile(path, "abc"));

    MainWindow window;
    HashPage *page = showInLeastWindow(window);
    QVERIFY(page);
    HashPageUi ui(*page);
    auto *caption = page->findChild<QLabel *>(QStringLiteral("hashSubject"));
    QVERIFY(ui.complete() && caption);
    ui.path->setText(path);
    QTest::mouseClick(ui.hash, Qt::LeftButton);
    WAIT_UNTIL_IDLE(ui.hash);
    QCOMPARE(ui.result->text(), QString::fromLatin1(referenceDigests()[3].abc));
    if (changedSince)
        QTest::keyClick(ui.path, Qt::Key_Backspace);

    const QString note = changedSince ? QStringLiteral(" — вычислен до изменения выбора") : QString();
    const QString shown = caption->text();
    QVERIFY2(shown.startsWith(QStringLiteral("SHA-256 · ")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral(".iso") + note), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("…")), qPrintable(shown));
    // The name's middle goes only once every folder has gone.
    QVERIFY2(!shown.contains(QLatin1Char('/')), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral(" · Об")), qPrintable(shown));
    QVERIFY2(caption->fontMetrics().horizontalAdvance(shown) <= caption->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px in %2").arg(caption->fontMetrics().horizontalAdvance(shown))
                            .arg(caption->contentsRect().width())));
    QCOMPARE(caption->toolTip(), QStringLiteral("SHA-256 · ") + path);
    QCOMPARE(subjectOf(*page), QStringLiteral("SHA-256 · ") + path + note);
}

QTEST_MAIN(TestHashPage)
#include "tst_hashpage.moc"
