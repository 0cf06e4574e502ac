#include "PageKit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QEvent>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The least a status line keeps: room for a few letters around the "…".
constexpr int kStatusLeastChars = 12;

bool isAsciiDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

namespace pagekit {

QHBoxLayout *row()
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(kRowSpacing);
    return layout;
}

void setStyleProperty(QWidget *widget, const char *name, const QString &value)
{
    if (widget->property(name).toString() == value)
        return;
    widget->setProperty(name, value);
    // The sheet matches properties when a widget is polished, not after.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QPushButton *secondaryButton(const QString &text, const QString &accessibleName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("role", QStringLiteral("secondary"));
    button->setAccessibleName(accessibleName);
    return button;
}

QPushButton *choiceButton(const QString &text, const QString &objectName, const QString &description,
                          QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("role", QStringLiteral("secondary"));
    button->setCheckable(true);
    button->setAccessibleDescription(description);
    return button;
}

QHBoxLayout *choiceRow(std::initializer_list<QPushButton *> buttons, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *group = new QButtonGroup(parent);
    for (QPushButton *button : buttons) {
        group->addButton(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    return row;
}

QLineEdit *inputField(const QString &accessibleName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setProperty("role", QStringLiteral("input"));
    field->setAccessibleName(accessibleName);
    return field;
}

QLabel *fieldLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("fieldLabel"));
    label->setBuddy(buddy);
    return label;
}

QLabel *wrappingLabel(const QString &accessibleName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAccessibleName(accessibleName);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QLabel *resultLabel(QWidget *parent)
{
    QLabel *label = wrappingLabel(QStringLiteral("Результат проверки"), parent);
    label->setText(QStringLiteral("Здесь будет показан результат."));
    label->setObjectName(QStringLiteral("resultLabel"));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

void setUpResultTable(QTableView *table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideMiddle);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}

QLabel *hintLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("hint"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace pagekit

StatusLine::StatusLine(const QString &accessibleName, QWidget *parent) : QLabel(parent)
{
    setProperty("role", QStringLiteral("status"));
    setAccessibleName(accessibleName);
    setTextFormat(Qt::PlainText);
}

void StatusLine::setFullText(const QString &text)
{
    setFullText(text, QString());
}

void StatusLine::setFullText(const QString &text, const QString &tip)
{
    setFullText(text, tip, {});
}

void StatusLine::setFullText(const QString &text, const QString &tip, const Fit &fit)
{
    fitted = fit;
    full = text;
    tipText = tip;
    setAccessibleDescription(text);
    updateGeometry();
    elide();
}

QSize StatusLine::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().averageCharWidth() * kStatusLeastChars + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize StatusLine::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(full) + m.left() + m.right(), minimumSizeHint().height()};
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void StatusLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void StatusLine::elide()
{
    const int width = contentsRect().width();
    const QString shown = fitted ? fitted(width, fontMetrics()) : fontMetrics().elidedText(full, Qt::ElideMiddle, width);
    if (shown != text())
        setText(shown);
    setToolTip(!tipText.isEmpty() ? tipText : shown == full ? QString() : full);
}

ResultCaption::ResultCaption(QWidget *parent) : StatusLine(QStringLiteral("Для чего результат"), parent)
{
    setProperty("role", QStringLiteral("caption"));
    hide();
}

QString ResultCaption::text(const QString &subject, const QString &time, bool changed)
{
    QString caption = QStringLiteral("Результат для «%1» · %2").arg(subject, time);
    if (changed)
        caption += QStringLiteral(" — адрес изменён");
    return caption;
}

void ResultCaption::showFor(const QString &subject)
{
    checked = subject;
    time = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    changed = false;
    refresh();
    show();
}

void ResultCaption::setChanged(bool isChanged)
{
    if (checked.isEmpty() || changed == isChanged)
        return;
    changed = isChanged;
    refresh();
}

void ResultCaption::clear()
{
    checked.clear();
    hide();
}

void ResultCaption::refresh()
{
    setFullText(text(checked, time, changed));
    pagekit::setStyleProperty(this, "state", changed ? QStringLiteral("changed") : QString());
}

CopiedNote::CopiedNote(const QString &accessibleName, QWidget *parent)
    : QLabel(QStringLiteral("Скопировано"), parent), timer(new QTimer(this))
{
    setObjectName(QStringLiteral("copiedLabel"));
    setProperty("role", QStringLiteral("copied"));
    setAccessibleName(accessibleName);
    setTextFormat(Qt::PlainText);
    hide();
    timer->setSingleShot(true);
    timer->setInterval(pagekit::kCopiedShownMs);
    connect(timer, &QTimer::timeout, this, &QWidget::hide);
}

void CopiedNote::flash()
{
    show();
    timer->start();
}

RangeSpinBox::RangeSpinBox(QWidget *parent) : QSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textEdited, this, &RangeSpinBox::edited);
}

QValidator::State RangeSpinBox::validate(QString &input, int &pos) const
{
    const QString typed = input.trimmed();
    // Nine digits are plenty for any slip of the keyboard and stay an int.
    if (!isAsciiDigits(typed) || typed.size() > 9)
        return QSpinBox::validate(input, pos);
    const int number = typed.toInt();
    return number >= minimum() && number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void RangeSpinBox::fixup(QString &input) const
{
    const QString typed = input.trimmed();
    if (!isAsciiDigits(typed) || typed.size() > 9) {
        QSpinBox::fixup(input);
        return;
    }
    const int number = typed.toInt();
    const int value = std::clamp(number, minimum(), maximum());
    if (value == number)
        return;
    input = QString::number(value);
    // fixup() is const by its signature; telling of the correction changes nothing here.
    emit const_cast<RangeSpinBox *>(this)->corrected(typed, value);
}

QString RangeSpinBox::rangeText() const
{
    return QStringLiteral("от %1 до %2").arg(minimum()).arg(maximum());
}

QLabel *rangeHint(RangeSpinBox *spin, QWidget *parent)
{
    QLabel *hint = pagekit::hintLabel(spin->rangeText(), parent);
    hint->setObjectName(QStringLiteral("rangeHint"));
    spin->setToolTip(spin->rangeText());
    QObject::connect(spin, &RangeSpinBox::corrected, hint, [spin, hint](const QString &typed, int value) {
        hint->setText(QStringLiteral("%1: %2 исправлено на %3").arg(spin->rangeText(), typed).arg(value));
        pagekit::setStyleProperty(hint, "state", QStringLiteral("corrected"));
    });
    QObject::connect(spin, &RangeSpinBox::edited, hint, [spin, hint] {
        hint->setText(spin->rangeText());
        pagekit::setStyleProperty(hint, "state", QString());
    });
    return hint;
}

void FocusReturn::leaving(QWidget *input, std::initializer_list<QWidget *> controls)
{
    // The window's own record: it holds even while another application is active.
    const QWidget *focus = input->window()->focusWidget();
    for (const QWidget *control : controls) {
        if (focus && (focus == control || control->isAncestorOf(focus)))
            target = input;
    }
}

void FocusReturn::left()
{
    parked = target ? target->window()->focusWidget() : nullptr;
}

void FocusReturn::back()
{
    QWidget *input = std::exchange(target, nullptr);
    QWidget *where = std::exchange(parked, nullptr);
    // Where the person has put the focus meanwhile, it stays.
    if (input && input->isEnabled() && input->window()->focusWidget() == where)
        input->setFocus(Qt::OtherFocusReason);
}
