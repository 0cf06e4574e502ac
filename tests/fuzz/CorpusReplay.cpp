#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// Feeds every kept input of one fuzz target to it once, in the ordinary build:
// the seeds, the fixtures they were made from and the inputs that once failed.
class CorpusReplay : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void CorpusReplay::replay_data()
{
    QTest::addColumn<QString>("path");
    int inputs = 0;
    const QStringList folders = QStringLiteral(ZELVARIX_FUZZ_CORPUS).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // A target's regressions folder exists only once it has kept an input.
        if (!dir.exists())
            continue;
        const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            // Seeds and regressions of a target share a folder name, so the
            // tag keeps the folder above it too.
            const QString tag = QFileInfo(dir.absolutePath()).dir().dirName() + QLatin1Char('/')
                + dir.dirName() + QLatin1Char('/') + file.fileName();
            QTest::newRow(qPrintable(tag)) << file.filePath();
            ++inputs;
        }
    }
    // Without inputs the replay would pass without running the target once.
    QVERIFY2(inputs > 0, qPrintable(QStringLiteral("no inputs in ") + folders.join(QLatin1String(", "))));
}

void CorpusReplay::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    // The target stops the process on a broken invariant; its own result is always 0.
    QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())),
             0);
}

QTEST_GUILESS_MAIN(CorpusReplay)
#include "CorpusReplay.moc"
