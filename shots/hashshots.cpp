// hashshots <dir>: the file hash page in the real window, offscreen, in four
// states: while hashing (progress shown), after a verification against an
// expected digest, with a checksum file's table, and once a checksum file of
// a folder is written.
#include "HashPage.h"
#include "MainWindow.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The page hashes on a worker; its button is enabled again once it is done.
void waitIdle(const QPushButton *hash)
{
    QElapsedTimer clock;
    clock.start();
    while (!hash->isEnabled() && clock.elapsed() < 120000)
        QTest::qWait(20);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/downloads-XXXXXX"));
    if (!scratch.isValid())
        return 1;

    MainWindow window;
    populateMainWindow(window);
    window.show();
    // At the designed size, whatever the offscreen screen's free area.
    window.resize(820, 580);
    QTest::qWait(200);
    for (auto *b : window.findChildren<QAbstractButton *>(QStringLiteral("navButton")))
        if (b->text() == QStringLiteral("Хеш файлов"))
            b->click();
    auto *page = window.findChild<HashPage *>();
    auto *path = page->findChild<QLineEdit *>(QStringLiteral("input"));
    auto *expected = page->findChild<QLineEdit *>(QStringLiteral("expectedHash"));
    auto *hash = page->findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *algorithm = page->findChild<QComboBox *>();
    auto *progress = page->findChild<QProgressBar *>();
    QPushButton *cancel = nullptr;
    for (auto *b : page->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Отмена"))
            cancel = b;

    // During: a large sparse image, SHA3-512, grabbed once the speed shows.
    const QString image = scratch.filePath(QStringLiteral("debian-12-amd64.iso"));
    QFile big(image);
    if (!big.open(QIODevice::WriteOnly) || !big.resize(qint64(16) << 30))
        return 1;
    big.close();
    path->setText(image);
    algorithm->setCurrentIndex(7);
    bool grabbed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (grabbed || progress->value() < 150)
            return;
        grabbed = window.grab().save(out + QStringLiteral("/hash-progress.png"));
        cancel->click();
    });
    watch.start(50);
    hash->click();
    waitIdle(hash);
    watch.stop();
    if (!grabbed)
        return 1;

    // After: a file checked against the digest its publisher gave.
    const QString file = scratch.filePath(QStringLiteral("setup.exe"));
    if (!write(file, QByteArray(300000, 'z')))
        return 1;
    algorithm->setCurrentIndex(3);
    path->setText(file);
    expected->setText(QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(300000, 'z'), QCryptographicHash::Sha256).toHex().toUpper()));
    hash->click();
    waitIdle(hash);
    QTest::qWait(100);
    if (!window.grab().save(out + QStringLiteral("/hash-verified.png")))
        return 1;

    // A checksum file of a download folder, one file changed, one missing.
    const QStringList names = {QStringLiteral("setup.exe"), QStringLiteral("readme.txt"),
                               QStringLiteral("data/archive.zip"), QStringLiteral("manual.pdf")};
    QDir(scratch.path()).mkdir(QStringLiteral("data"));
    for (int i = 1; i < names.size(); ++i)
        write(scratch.filePath(names[i]), QByteArray(1000 * i, char('a' + i)));
    QProcess sum;
    sum.setWorkingDirectory(scratch.path());
    sum.start(QStringLiteral("sha256sum"), names);
    if (!sum.waitForFinished(30000))
        return 1;
    write(scratch.filePath(QStringLiteral("SHA256SUMS")), sum.readAllStandardOutput());
    write(scratch.filePath(QStringLiteral("readme.txt")), "changed");
    QFile::remove(scratch.filePath(QStringLiteral("manual.pdf")));
    expected->clear();
    page->verifyChecksumFile(scratch.filePath(QStringLiteral("SHA256SUMS")));
    waitIdle(hash);
    QTest::qWait(100);
    if (!window.grab().save(out + QStringLiteral("/hash-checksum-file.png")))
        return 1;

    // A new checksum file written for the folder.
    page->writeChecksumFile(scratch.path(), scratch.filePath(QStringLiteral("SHA256SUMS")));
    waitIdle(hash);
    QTest::qWait(100);
    return window.grab().save(out + QStringLiteral("/hash-sums-written.png")) ? 0 : 1;
}
