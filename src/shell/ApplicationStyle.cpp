#include "ApplicationStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOptionFrame>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Late enough that the first frame is drawn without waiting for it, early
// enough that the first key typed into the site check does not wait either.
constexpr int kResolveAfterMs = 500;

// Made once, by whichever copy of the icon first needs it.
class PendingIcon
{
public:
    explicit PendingIcon(std::function<QIcon()> maker)
        : make(std::move(maker))
    {
    }

    const QIcon &get()
    {
        if (make) {
            icon = make();
            make = nullptr;
        }
        return icon;
    }

private:
    std::function<QIcon()> make;
    QIcon icon;
};

class DeferredIconEngine final : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::shared_ptr<PendingIcon> icon)
        : pending(std::move(icon))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        pending->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pending->get().pixmap(size, 1.0, mode, state);
    }

    // QIcon asks for `size` in device pixels; the icon within takes it in
    // device-independent ones and multiplies again.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return pending->get().pixmap(size / scale, scale, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pending->get().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return pending->get().availableSizes(mode, state);
    }

    QString iconName() override { return pending->get().name(); }
    bool isNull() override { return pending->get().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(pending); }

private:
    std::shared_ptr<PendingIcon> pending;
};

} // namespace

QIcon ApplicationStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // A line edit passes its frame; anything else is answered at once.
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (which != SP_LineEditClearButton || (option && !frame))
        return QProxyStyle::standardIcon(which, option, widget);

    std::optional<QStyleOptionFrame> frameCopy;
    if (frame)
        frameCopy = *frame;
    auto pending = std::make_shared<PendingIcon>(
        [base = QPointer<QStyle>(baseStyle()), which, frameCopy, from = QPointer<const QWidget>(widget)] {
            if (!base)
                return QIcon();
            return base->standardIcon(which, frameCopy ? &*frameCopy : nullptr, from);
        });
    QTimer::singleShot(kResolveAfterMs, qApp, [weak = std::weak_ptr<PendingIcon>(pending)] {
        if (const auto ready = weak.lock())
            ready->get();
    });
    return QIcon(new DeferredIconEngine(pending));
}

void installApplicationStyle()
{
#ifndef Q_OS_WIN
    QApplication::setStyle(new ApplicationStyle);
#endif
}
