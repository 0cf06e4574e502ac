// "Создать файл сумм..." on the hash page: the file it writes passes the real
// `sha256sum -c` and `md5sum -c`, "Отмена" leaves nothing behind, and the
// dialogs propose the algorithm's name and ask before replacing.
#include "HashPage.h"
#include "PageKit.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

const QString kWriteSums = QStringLiteral("Создать файл сумм...");

QPushButton *buttonNamed(QWidget &page, const QString &text)
{
    for (auto *b : page.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QString statusOf(HashPage &page)
{
    auto *line = page.findChild<StatusLine *>(QStringLiteral("hashSubject"));
    return line ? line->fullText() : QStringLiteral("<no status line>");
}

// The page is busy while the sums button is off.
bool waitUntilIdle(HashPage &page)
{
    QPushButton *button = buttonNamed(page, kWriteSums);
    return button && QTest::qWaitFor([button] { return button->isEnabled(); }, 120000);
}

QStringList namesIn(const QString &path)
{
    QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Runs `program` with `arguments` in `folder`; its exit code and output.
struct Run
{
    int exitCode = -1;
    QByteArray out;
};

Run run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run got;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        got.exitCode = process.exitCode();
    got.out = process.readAll();
    return got;
}

} // namespace

class TestSumsFilePage : public QObject
{
    Q_OBJECT

private slots:
    void writtenFileIsCheckedByTheRealTools_data();
    void writtenFileIsCheckedByTheRealTools();
    void writingAgainGivesTheSameFile();
    void cancelLeavesNoFile();
    void listOutsideTheFolderIsRefused();
    void dialogsProposeTheNameAndAskBeforeReplacing();
};

void TestSumsFilePage::writtenFileIsCheckedByTheRealTools_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("tool");

    QTest::newRow("SHA-256") << 3 << QStringLiteral("SHA256SUMS") << QStringLiteral("sha256sum");
    QTest::newRow("MD5") << 0 << QStringLiteral("MD5SUMS") << QStringLiteral("md5sum");
    QTest::newRow("SHA-512") << 5 << QStringLiteral("SHA512SUMS") << QStringLiteral("sha512sum");
}

// Names that need escaping, Cyrillic, spaces at either end, a subfolder and an
// empty file: the tool checks every file as OK, and writes the very same
// lines itself.
void TestSumsFilePage::writtenFileIsCheckedByTheRealTools()
{
    QFETCH(int, choice);
    QFETCH(QString, fileName);
    QFETCH(QString, tool);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("папка с файлами/ещё глубже")));
    const QStringList names{
        QStringLiteral("отчёт за май.txt"),
        QStringLiteral(" пробелы по краям "),
        QStringLiteral("папка с файлами/вложенный.bin"),
        QStringLiteral("папка с файлами/ещё глубже/пустой"),
        QStringLiteral("обратная\\черта"),
        QStringLiteral("перевод\nстроки"),
        QStringLiteral("возврат\rкаретки"),
        QStringLiteral("*звезда (1).txt"),
    };
    for (const QString &name : names)
        QVERIFY(writeFile(root.filePath(name), name.endsWith(QStringLiteral("пустой")) ? QByteArray() : name.toUtf8()));

    HashPage page;
    auto *algorithm = page.findChild<QComboBox *>();
    QVERIFY(algorithm);
    algorithm->setCurrentIndex(choice);
    page.writeChecksumFile(dir.path(), root.filePath(fileName));
    QVERIFY(waitUntilIdle(page));
    QCOMPARE(statusOf(page), QStringLiteral("Записано файлов: %1 — %2").arg(names.size()).arg(fileName));

    const Run check = run(tool, {QStringLiteral("-c"), QStringLiteral("--strict"), fileName}, dir.path());
    QVERIFY2(check.exitCode == 0, check.out.constData());
    const QList<QByteArray> lines = check.out.trimmed().split('\n');
    QCOMPARE(lines.size(), names.size());
    for (const QByteArray &line : lines)
        QVERIFY2(line.endsWith(": OK"), line.constData());

    // The tool's own lines for the names in byte order are the file's.
    QList<QByteArray> sorted;
    for (const QString &name : names)
        sorted << name.toUtf8();
    std::sort(sorted.begin(), sorted.end());
    QStringList arguments;
    for (const QByteArray &name : sorted)
        arguments << QString::fromUtf8(name);
    const Run own = run(tool, arguments, dir.path());
    QCOMPARE(own.exitCode, 0);
    QCOMPARE(contentOf(root.filePath(fileName)), own.out);
}

// The list does not list itself: written twice, the file is the same.
void TestSumsFilePage::writingAgainGivesTheSameFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(writeFile(root.filePath(QStringLiteral("a.txt")), "a"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("b.txt")), "b"));
    const QString target = root.filePath(QStringLiteral("SHA256SUMS"));

    HashPage page;
    page.writeChecksumFile(dir.path(), target);
    QVERIFY(waitUntilIdle(page));
    const QByteArray first = contentOf(target);
    QCOMPARE(first.count('\n'), 2);
    page.writeChecksumFile(dir.path(), target);
    QVERIFY(waitUntilIdle(page));
    QCOMPARE(contentOf(target), first);
    QCOMPARE(statusOf(page), QStringLiteral("Записано файлов: 2 — SHA256SUMS"));
    QCOMPARE(namesIn(dir.path()),
             QStringList({QStringLiteral("SHA256SUMS"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

// "Отмена" while a large file is read: the page is itself again at once and
// the folder holds what it held, no list and no temporary file.
void TestSumsFilePage::cancelLeavesNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString large = QDir(dir.path()).filePath(QStringLiteral("образ.iso"));
    // Half a minute or more of SHA3-512 if nothing stops it.
    QVERIFY(makeSparseFile(large, 16384 * kMiB));

    HashPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *algorithm = page.findChild<QComboBox *>();
    auto *progress = page.findChild<QProgressBar *>();
    auto *cancel = buttonNamed(page, QStringLiteral("Отмена"));
    auto *hash = buttonNamed(page, QStringLiteral("Вычислить"));
    auto *check = buttonNamed(page, QStringLiteral("Проверить по файлу сумм..."));
    auto *write = buttonNamed(page, kWriteSums);
    QVERIFY(algorithm && progress && cancel && hash && check && write);
    algorithm->setCurrentIndex(7);

    bool busy = false;
    QElapsedTimer sinceCancel;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (sinceCancel.isValid() || progress->value() == 0)
            return;
        busy = progress->isVisible() && cancel->isVisible() && !hash->isEnabled() && !check->isEnabled()
            && !write->isEnabled() && progress->format().contains(QStringLiteral(" из 16.0 ГБ"));
        sinceCancel.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watch.start();
    page.writeChecksumFile(dir.path(), QDir(dir.path()).filePath(QStringLiteral("SHA3-512SUMS")));
    QVERIFY(waitUntilIdle(page));
    watch.stop();

    QVERIFY(busy);
    QVERIFY(sinceCancel.isValid());
    QVERIFY2(sinceCancel.elapsed() < 1000, QByteArray::number(sinceCancel.elapsed()).constData());
    QCOMPARE(statusOf(page), QStringLiteral("Создание SHA3-512SUMS отменено."));
    QCOMPARE(namesIn(dir.path()), QStringList(QStringLiteral("образ.iso")));
    QVERIFY(hash->isEnabled() && check->isEnabled());
    QVERIFY(!progress->isVisible());
    QVERIFY(!cancel->isVisible());
}

// A list beside the folder would need "../" names: nothing starts.
void TestSumsFilePage::listOutsideTheFolderIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("files")));
    QVERIFY(root.mkpath(QStringLiteral("lists")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("files/a.txt")), "a"));

    HashPage page;
    page.writeChecksumFile(root.filePath(QStringLiteral("files")), root.filePath(QStringLiteral("lists/SHA256SUMS")));
    QVERIFY(buttonNamed(page, kWriteSums)->isEnabled());
    QCOMPARE(statusOf(page), QStringLiteral("Файл сумм должен лежать в выбранной папке или выше неё."));
    QTest::qWait(100);
    QCOMPARE(namesIn(root.filePath(QStringLiteral("lists"))), QStringList());
}

// Through the button: the folder, the proposed name of the chosen algorithm
// in it, and a question before an existing file is replaced; "No" keeps it.
void TestSumsFilePage::dialogsProposeTheNameAndAskBeforeReplacing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(writeFile(root.filePath(QStringLiteral("a.txt")), "a"));
    const QString target = root.filePath(QStringLiteral("MD5SUMS"));
    QVERIFY(writeFile(target, "old\n"));

    HashPage page;
    page.findChild<QComboBox *>()->setCurrentIndex(0);
    QPushButton *write = buttonNamed(page, kWriteSums);
    QVERIFY(write);

    for (const bool replace : {false, true}) {
        QStringList seen; // what came up, in order
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen << QStringLiteral("question: ") + box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                return;
            }
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name || !dialog->isVisible())
                return;
            if (dialog->fileMode() == QFileDialog::Directory) {
                seen << QStringLiteral("folder");
                name->setText(dir.path());
            } else {
                seen << QStringLiteral("save: ") + QDir(dialog->directory()).filePath(name->text());
            }
            QMetaObject::invokeMethod(dialog, "accept");
        });
        answer.start();
        QTest::mouseClick(write, Qt::LeftButton);
        QVERIFY(waitUntilIdle(page));
        answer.stop();

        QCOMPARE(seen, QStringList({QStringLiteral("folder"), QStringLiteral("save: ") + target,
                                    QStringLiteral("question: Файл «%1» уже есть. Заменить его?")
                                        .arg(QDir::toNativeSeparators(target))}));
        QCOMPARE(contentOf(target),
                 replace ? QCryptographicHash::hash("a", QCryptographicHash::Md5).toHex() + "  a.txt\n"
                         : QByteArray("old\n"));
    }
    QCOMPARE(statusOf(page), QStringLiteral("Записано файлов: 1 — MD5SUMS"));
}

QTEST_MAIN(TestSumsFilePage)
#include "tst_sumsfilepage.moc"
