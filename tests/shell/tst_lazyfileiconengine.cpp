#include "LazyFileIconEngine.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QList<LazyFileIconEngine::File> appIconFiles()
{
    QList<LazyFileIconEngine::File> files;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files.append({QStringLiteral(":/icons/org.zelvarix.Zelvarix-%1.png").arg(size), QSize(size, size)});
    return files;
}

// The icon that QIcon::addFile makes of the same files: what the lazy one must match.
QIcon eagerIcon(const QList<LazyFileIconEngine::File> &files)
{
    QIcon icon;
    for (const auto &[name, size] : files)
        icon.addFile(name, size);
    return icon;
}

} // namespace

class TestLazyFileIconEngine : public QObject
{
    Q_OBJECT

private slots:
    void decodesNothingUntilAsked();
    void answersLikeAddFile_data();
    void answersLikeAddFile();
    void paintsLikeAddFile();
    void missingFilesGiveNoPixmap();
    void copiesKeepTheirOwnState();
};

void TestLazyFileIconEngine::decodesNothingUntilAsked()
{
    auto *engine = new LazyFileIconEngine(appIconFiles());
    const QIcon icon(engine);
    QIcon copy = icon; // sharing, as setWindowIcon does, asks nothing
    QVERIFY(!engine->isLoaded());
    QVERIFY(!copy.availableSizes().isEmpty());
    QVERIFY(engine->isLoaded());
}

void TestLazyFileIconEngine::answersLikeAddFile_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::newRow("smallest file's size") << QSize(16, 16) << QIcon::Normal;
    QTest::newRow("between two files") << QSize(40, 40) << QIcon::Normal;
    QTest::newRow("largest file's size") << QSize(256, 256) << QIcon::Normal;
    QTest::newRow("larger than any file") << QSize(400, 400) << QIcon::Normal;
    QTest::newRow("not square") << QSize(100, 30) << QIcon::Normal;
    QTest::newRow("disabled, generated from the normal one") << QSize(32, 32) << QIcon::Disabled;
}

void TestLazyFileIconEngine::answersLikeAddFile()
{
    QFETCH(QSize, requested);
    QFETCH(QIcon::Mode, mode);
    const QIcon lazy(new LazyFileIconEngine(appIconFiles()));
    const QIcon eager = eagerIcon(appIconFiles());

    QCOMPARE(lazy.isNull(), false);
    QCOMPARE(lazy.availableSizes(mode), eager.availableSizes(mode));
    QCOMPARE(lazy.actualSize(requested, mode), eager.actualSize(requested, mode));
    const QImage got = lazy.pixmap(requested, mode).toImage();
    const QImage want = eager.pixmap(requested, mode).toImage();
    QVERIFY(!want.isNull());
    QCOMPARE(got, want);
    QCOMPARE(lazy.pixmap(requested, 2.0, mode).toImage(), eager.pixmap(requested, 2.0, mode).toImage());
}

void TestLazyFileIconEngine::paintsLikeAddFile()
{
    const QIcon lazy(new LazyFileIconEngine(appIconFiles()));
    const QIcon eager = eagerIcon(appIconFiles());
    const auto render = [](const QIcon &icon) {
        QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(5, 3, 80, 60), Qt::AlignRight | Qt::AlignBottom);
        return image;
    };
    const QImage want = render(eager);
    QVERIFY(want != QImage(want.size(), want.format()));
    QCOMPARE(render(lazy), want);
}

void TestLazyFileIconEngine::missingFilesGiveNoPixmap()
{
    const QList<LazyFileIconEngine::File> files = {{QStringLiteral(":/no/such/icon.png"), QSize(16, 16)}};
    const QIcon lazy(new LazyFileIconEngine(files));
    const QIcon eager = eagerIcon(files);
    QCOMPARE(lazy.isNull(), eager.isNull());
    QCOMPARE(lazy.availableSizes(), eager.availableSizes());
    QCOMPARE(lazy.actualSize(QSize(16, 16)), eager.actualSize(QSize(16, 16)));
    QVERIFY(lazy.pixmap(16).isNull());
}

void TestLazyFileIconEngine::copiesKeepTheirOwnState()
{
    // A detached copy (addPixmap on a shared icon clones the engine) keeps
    // the files and what was added, and leaves the original as it was.
    const QIcon original(new LazyFileIconEngine(appIconFiles()));
    QIcon extended = original;
    QPixmap extra(20, 20);
    extra.fill(Qt::red);
    extended.addPixmap(extra);
    QVERIFY(extended.availableSizes().contains(QSize(20, 20)));
    QVERIFY(extended.availableSizes().contains(QSize(256, 256)));
    QVERIFY(!original.availableSizes().contains(QSize(20, 20)));
    QCOMPARE(original.availableSizes(), eagerIcon(appIconFiles()).availableSizes());
}

QTEST_MAIN(TestLazyFileIconEngine)
#include "tst_lazyfileiconengine.moc"
