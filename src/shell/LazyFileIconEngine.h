#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QSize>
#include <QString>

#include <utility>

// An icon made of image files that are decoded only when the icon is first
// drawn or asked about. QIcon::addFile decodes every file at once; a window
// icon that the platform never asks for (offscreen, most Wayland desktops)
// then costs its decoding time and memory at start for nothing. Once loaded,
// every request is answered by a plain QIcon built from the same files, so
// the icon looks and behaves as one built with addFile (it is not written to
// a QDataStream, which nothing here does with a window icon).
class LazyFileIconEngine : public QIconEngine
{
public:
    using File = std::pair<QString, QSize>;

    explicit LazyFileIconEngine(QList<File> imageFiles);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine *clone() const override;

    // Whether the files have been decoded yet.
    [[nodiscard]] bool isLoaded() const { return loaded; }

private:
    QIcon &icon();

    QList<File> files;
    QIcon decoded;
    bool loaded = false;
};
