#include "LazyFileIconEngine.h"

#include <QGuiApplication>
#include <QPainter>

LazyFileIconEngine::LazyFileIconEngine(QList<File> imageFiles) : files(std::move(imageFiles)) {}

QIcon &LazyFileIconEngine::icon()
{
    if (!loaded) {
        loaded = true;
        for (const File &file : std::as_const(files))
            decoded.addFile(file.first, file.second);
    }
    return decoded;
}

// QIcon has already scaled the sizes it passes to an engine by the device
// pixel ratio, so the decoded icon is asked at a ratio of 1: that hands the
// size to its engine unchanged, and answers as that engine would here.

void LazyFileIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // As QIcon's own pixmap engine paints: a pixmap for the device's pixels, drawn into rect.
    const QPaintDevice *device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
}

QSize LazyFileIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    const QPixmap best = pixmap(size, mode, state);
    return best.isNull() ? QSize() : best.size();
}

QPixmap LazyFileIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, 1.0, mode, state);
}

void LazyFileIconEngine::addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state)
{
    icon().addPixmap(pixmap, mode, state);
}

void LazyFileIconEngine::addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    icon().addFile(fileName, size, mode, state);
}

QList<QSize> LazyFileIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

bool LazyFileIconEngine::isNull()
{
    return icon().isNull();
}

QString LazyFileIconEngine::key() const
{
    return QStringLiteral("LazyFileIconEngine");
}

QIconEngine *LazyFileIconEngine::clone() const
{
    auto *copy = new LazyFileIconEngine(files);
    copy->decoded = decoded;
    copy->loaded = loaded;
    return copy;
}
