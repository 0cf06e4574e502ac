#include "HostCompleter.h"

#include "HostHistory.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStringListModel>

namespace {

// A press outside an open completion list only closes the list, as popups do,
// so the button the user aimed at never saw the click. This passes the click
// on: the list closes and the button under the pointer acts at once; any other
// control there takes the focus.
class ClickThrough final : public QObject
{
public:
    ClickThrough(QAbstractItemView *list, QLineEdit *field)
        : QObject(list)
        , popup(list)
        , edit(field)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != popup || event->type() != QEvent::MouseButtonPress || !edit)
            return false;
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (popup->frameGeometry().contains(global))
            return false;
        popup->hide();
        QWidget *window = edit->window();
        QWidget *target = window->childAt(window->mapFromGlobal(global));
        for (QWidget *w = target; w; w = w->parentWidget()) {
            if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                if (button->isEnabled()) {
                    // After the press is done with, as a click of its own would be.
                    QMetaObject::invokeMethod(
                        button, [button = QPointer<QAbstractButton>(button)] {
                            if (button && button->isEnabled() && button->isVisible())
                                button->click();
                        },
                        Qt::QueuedConnection);
                }
                return true;
            }
        }
        if (target && target->isEnabled())
            target->setFocus(Qt::MouseFocusReason);
        return true;
    }

private:
    QAbstractItemView *popup;
    QPointer<QLineEdit> edit;
};

} // namespace

void completeHosts(QLineEdit *edit)
{
    auto *completer = new QCompleter(HostHistory::model(), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit->setCompleter(completer);

    QAbstractItemView *popup = completer->popup();
    // Under the field, so the window's style sheet (font and colours) reaches
    // the list as it reaches the field; still a window of its own.
    popup->setParent(edit, Qt::Popup);
    popup->setProperty("role", QStringLiteral("completions"));
    // Installed after the completer's own filter, so it sees the press first.
    popup->installEventFilter(new ClickThrough(popup, edit));
}
