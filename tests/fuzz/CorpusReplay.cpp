#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

const QStringList kFolders =
    QStringLiteral(ZELVARIX_FUZZ_CORPUS).split(QLatin1Char(';'), Qt::SkipEmptyParts);

// (row name, path) of every file in the corpus folders. Seeds and regressions
// of a target share a folder name, so the name keeps the folder above it too.
QList<QPair<QString, QString>> keptInputs()
{
    QList<QPair<QString, QString>> inputs;
    for (const QString &folder : kFolders) {
        const QDir dir(folder);
        // A target's regressions folder exists only once it has kept an input.
        if (!dir.exists())
            continue;
        const QString prefix = QFileInfo(dir.absolutePath()).dir().dirName() + QLatin1Char('/')
            + dir.dirName() + QLatin1Char('/');
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name))
            inputs.append({prefix + file.fileName(), file.filePath()});
    }
    return inputs;
}

} // namespace

// Feeds every kept input of one fuzz target to it once, in the ordinary build:
// the seeds, the fixtures they were made from and the inputs that once failed.
class CorpusReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replay_data();
    void replay();
};

void CorpusReplay::initTestCase()
{
    // Without inputs the replay would pass without running the target once.
    QVERIFY2(!keptInputs().isEmpty(), qPrintable(QStringLiteral("no inputs in ") + kFolders.join(QLatin1String(", "))));
}

void CorpusReplay::replay_data()
{
    QTest::addColumn<QString>("path");
    for (const auto &[name, path] : keptInputs())
        QTest::newRow(qPrintable(name)) << path;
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
