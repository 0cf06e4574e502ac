// What a careless or hostile user can type or paste into the tools pages.
// Every row states what the page must show, proves the input still holds the
// text as it was typed, and that the window kept reacting meanwhile.
#include "Base64Page.h"
#include "HashPage.h"
#include "PasswordPage.h"
#include "Robustness.h"
#include "TestFiles.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QString kUnreadable = QStringLiteral("Не удалось прочитать файл.");
// Large enough for the hashing loop to serve events three times on its way.
constexpr qint64 kLargeFileBytes = qint64(256) << 20;

// Whether this process holds `path` open, as its descriptors in /proc say.
bool isOpenHere(const QString &path)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(fds.filePath(fd)) == path)
            return true;
    return false;
}
constexpr qint64 kFiftyMegabytes = 50 * 1000 * 1000;

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// SHA-256 of `bytes` zero bytes, fed a mebibyte at a time.
QString sha256OfZeros(qint64 bytes)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray chunk(1 << 20, '\0');
    for (qint64 left = bytes; left > 0; left -= chunk.size())
        hash.addData(QByteArrayView(chunk).first(static_cast<qsizetype>(std::min<qint64>(left, chunk.size()))));
    return QString::fromLatin1(hash.result().toHex());
}

// File access as an ordinary user for as long as it lives, also when the
// tests run as root, who may read any file.
class OrdinaryUserFiles
{
public:
    OrdinaryUserFiles() : previous(static_cast<uid_t>(setfsuid(kNobody))) {}
    ~OrdinaryUserFiles() { setfsuid(previous); }
    OrdinaryUserFiles(const OrdinaryUserFiles &) = delete;
    OrdinaryUserFiles &operator=(const OrdinaryUserFiles &) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    uid_t previous;
};

} // namespace

class TestBadInputTools : public QObject
{
    Q_OBJECT

private slots:
    void hashPaths_data();
    void hashPaths();
    void passwordLength_data();
    void passwordLength();
    void base64Text_data();
    void base64Text();
};

void TestBadInputTools::hashPaths_data()
{
    QTest::addColumn<QString>("typed"); // "<dir>" stands for a scratch folder
    QTest::addColumn<QString>("prepare"); // what the row sets up in the folder
    QTest::addColumn<QString>("expected");

    const QString abc = sha256Hex("abc");
    QTest::newRow("directory") << QStringLiteral("<dir>") << QString() << kUnreadable;
    QTest::newRow("FIFO without a writer") << QStringLiteral("<dir>/fifo") << QStringLiteral("fifo") << kUnreadable;
    QTest::newRow("endless device /dev/zero") << QStringLiteral("/dev/zero") << QString() << kUnreadable;
    QTest::newRow("file without read permission")
        << QStringLiteral("<dir>/secret.txt") << QStringLiteral("unreadable") << kUnreadable;
    QTest::newRow("file deleted while it is hashed")
        << QStringLiteral("<dir>/large.bin") << QStringLiteral("deleted mid-hash") << sha256OfZeros(kLargeFileBytes);
    QTest::newRow("markup in the path") << QStringLiteral("<dir>/<b>abc</b>.txt") << QString() << kUnreadable;
    QTest::newRow("newline in the name of a real file")
        << QStringLiteral("<dir>/ab\nc.txt") << QStringLiteral("abc") << abc;
    QTest::newRow("NUL character after a real file's path")
        << QStringLiteral("<dir>/abc.txt") + nul() + QStringLiteral("x") << QStringLiteral("abc") << kUnreadable;
    QTest::newRow("10 000-character path") << QStringLiteral("<dir>/") + QString(10000, QLatin1Char('a'))
                                           << QString() << kUnreadable;
    QTest::newRow("non-ASCII file name") << QStringLiteral("<dir>/файл данных.txt") << QStringLiteral("abc") << abc;
}

void TestBadInputTools::hashPaths()
{
    QFETCH(QString, typed);
    QFETCH(QString, prepare);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    typed.replace(QStringLiteral("<dir>"), dir.path());
    const QString file = typed.section(QChar(0), 0, 0);
    if (prepare == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (prepare == QLatin1String("unreadable")) {
        // The folder stays open to everyone: only the file's own mode refuses.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                      | QFileDevice::ExeOther));
        QVERIFY(writeFile(file, "abc"));
        QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
    } else if (prepare == QLatin1String("abc")) {
        QVERIFY(writeFile(file, "abc"));
    } else if (prepare == QLatin1String("deleted mid-hash")) {
        QFile large(file);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(kLargeFileBytes));
    }

    HashPage page;
    auto *path = page.findChild<QLineEdit *>(QStringLiteral("input"));
    auto *result = page.findChild<QLineEdit *>(QStringLiteral("hashResult"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    QVERIFY(path && result && button);
    const QString held = paste(path, typed);
    QCOMPARE(held, typed);

    // Removed as soon as the hashing has the file open (the worker opens it).
    bool removed = false;
    QTimer watchOpen;
    if (prepare == QLatin1String("deleted mid-hash")) {
        watchOpen.setInterval(0);
        connect(&watchOpen, &QTimer::timeout, &page, [&] {
            if (removed || !isOpenHere(file))
                return;
            removed = QFile::remove(file);
        });
        watchOpen.start();
    }

    Heartbeat heartbeat;
    {
        std::unique_ptr<OrdinaryUserFiles> asUser;
        if (prepare == QLatin1String("unreadable"))
            asUser = std::make_unique<OrdinaryUserFiles>();
        QTest::mouseClick(button, Qt::LeftButton);
        // Hashed on a worker: the click returns at once.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 60000);
    }
    QCOMPARE(result->text(), expected);
    QVERIFY(button->isEnabled());
    if (prepare == QLatin1String("deleted mid-hash")) {
        QVERIFY(removed);
        QVERIFY(!QFile::exists(file));
    }
    QCOMPARE(path->text(), held);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputTools::passwordLength_data()
{
    QTest::addColumn<QString>("keys"); // typed into the length field after selecting its text
    QTest::addColumn<int>("length"); // the length of the generated password

    QTest::newRow("shortest length") << QStringLiteral("8") << 8;
    QTest::newRow("longest length") << QStringLiteral("64") << 64;
    // Out of range, the nearest bound is taken, and the hint beside says so.
    QTest::newRow("below the range is corrected to 8") << QStringLiteral("7") << 8;
    QTest::newRow("a third digit is corrected to 64") << QStringLiteral("640") << 64;
    QTest::newRow("above the range is corrected to 64") << QStringLiteral("65") << 64;
    QTest::newRow("ten digits are not taken whole") << QStringLiteral("1234567890") << 64;
    QTest::newRow("minus sign is not taken") << QStringLiteral("-20") << 20;
    QTest::newRow("letters are not taken") << QStringLiteral("1x2") << 12;
    QTest::newRow("markup is not taken") << QStringLiteral("<b>9</b>") << 9;
}

void TestBadInputTools::passwordLength()
{
    QFETCH(QString, keys);
    QFETCH(int, length);

    PasswordPage page;
    auto *spin = page.findChild<QSpinBox *>(QStringLiteral("lengthSpin"));
    auto *password = page.findChild<QLineEdit *>(QStringLiteral("hashResult"));
    auto *generate = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    QVERIFY(spin && password && generate);
    // The entry ends when the field loses the keyboard focus, as in the window.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    spin->setFocus();

    spin->selectAll();
    QTest::keyClicks(spin, keys);
    QTest::keyClick(spin, Qt::Key_Tab);
    QCOMPARE(spin->value(), length);

    Heartbeat heartbeat;
    QTest::mouseClick(generate, Qt::LeftButton);
    QCOMPARE(password->text().size(), length);
    QCOMPARE(spin->value(), length);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputTools::base64Text_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("encode"); // otherwise decode
    QTest::addColumn<QString>("expected");

    // One line of text, 57 bytes in UTF-8, and its 76 Base64 characters: the
    // usual line length of Base64 in mail and PEM files.
    const QString textLine = QStringLiteral("Съешь ещё этих булок, abcdefghijklmnopq\n");
    const QString base64Line =
        QStringLiteral("0KHRitC10YjRjCDQtdGJ0ZEg0Y3RgtC40YUg0LHRg9C70L7QuiwgYWJjZGVmZ2hpamtsbW5vcHEK\n");
    const int lines = static_cast<int>(kFiftyMegabytes / base64Line.size());

    QTest::newRow("50 MB of Base64 in lines decodes")
        << base64Line.repeated(lines) << false << textLine.repeated(lines);
    const QString text = textLine.repeated(static_cast<int>(kFiftyMegabytes / 57));
    QTest::newRow("50 MB of text encodes to one long line")
        << text << true << QString::fromLatin1(text.toUtf8().toBase64());
    const QString megabyte = textLine.repeated(1000 * 1000 / 57);
    QTest::newRow("a megabyte of text encodes to one long line")
        << megabyte << true << QString::fromLatin1(megabyte.toUtf8().toBase64());
    QTest::newRow("markup decodes to plain text") << QStringLiteral("PGI+eDwvYj4mYW1wOw==") << false
                                                  << QStringLiteral("<b>x</b>&amp;");
    QTest::newRow("NUL characters encode") << QStringLiteral("a") + nul() + QStringLiteral("b") << true
                                           << QStringLiteral("YQBi");
    QTest::newRow("NUL bytes decode") << QStringLiteral("YQBi") << false
                                      << QStringLiteral("a") + nul() + QStringLiteral("b");
}

// Pasted as a person pastes, converted, and copied: the copy is the whole
// result, whatever part of it the area shows, and the window never stalls.
void TestBadInputTools::base64Text()
{
    QFETCH(QString, pasted);
    QFETCH(bool, encode);
    QFETCH(QString, expected);

    Base64Page page;
    page.resize(900, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *input = page.findChildren<QPlainTextEdit *>(QStringLiteral("output")).value(0);
    auto *result = page.findChildren<QPlainTextEdit *>(QStringLiteral("output")).value(1);
    const QList<QPushButton *> buttons = page.findChildren<QPushButton *>(QStringLiteral("primaryButton"));
    QPushButton *copy = nullptr;
    for (QPushButton *button : page.findChildren<QPushButton *>())
        if (button->accessibleName() == QStringLiteral("Копировать результат"))
            copy = button;
    QVERIFY(input && result && !input->isReadOnly() && result->isReadOnly() && buttons.size() == 2 && copy);

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(pasted, QClipboard::Clipboard);
    Heartbeat heartbeat;
    QElapsedTimer clock;
    clock.start();
    input->setFocus();
    input->paste();
    const qint64 pasteMs = clock.elapsed();
    // Shown whole, or its beginning.
    QVERIFY(pasted.startsWith(input->toPlainText()));
    QCOMPARE(input->toPlainText().size(), pasted.size() > Base64Page::kShownWhole ? Base64Page::kShownPart : pasted.size());

    clock.restart();
    QTest::mouseClick(buttons.at(encode ? 0 : 1), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(copy->isEnabled(), 120000);
    const qint64 convertMs = clock.elapsed();
    const QString shown = result->toPlainText();
    QVERIFY(expected.startsWith(shown));
    clipboard->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    const QString copied = clipboard->text(QClipboard::Clipboard);
    QCOMPARE(copied.size(), expected.size());
    QVERIFY(copied == expected);
    qInfo("%s: paste %lld ms, conversion %lld ms, longest stall %lld ms", QTest::currentDataTag(), pasteMs,
          convertMs, heartbeat.longestStallMs());
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

QTEST_MAIN(TestBadInputTools)
#include "tst_badinput_tools.moc"
