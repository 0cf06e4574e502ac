#include "PageKit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kCopiedShownMs = 2000;
// Runs without white space up to this long wrap as words do; longer ones
// are names or paths and may break anywhere.
constexpr int kLongestWord = 24;
constexpr QChar kBreakChance(0x200B); // zero width space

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

QLineEdit *inputField(const QString &accessibleName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setProperty("role", QStringLiteral("input"));
    field->setAccessibleName(accessibleName);
    return field;
}

QLabel *hintLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("hint"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *statusLabel(const QString &accessibleName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setProperty("role", QStringLiteral("status"));
    label->setAccessibleName(accessibleName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString breakable(const QString &text)
{
    QString out;
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype runEnd) {
        const QStringView run = QStringView(text).mid(runStart, runEnd - runStart);
        if (run.size() <= kLongestWord) {
            out += run;
            return;
        }
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (i > 0 && !run.at(i).isLowSurrogate())
                out += kBreakChance;
            out += run.at(i);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) {
            flush(i);
            out += text.at(i);
            runStart = i + 1;
        }
    }
    flush(text.size());
    return out;
}

} // namespace pagekit

CopiedNote::CopiedNote(const QString &accessibleName, QWidget *parent)
    : QLabel(QStringLiteral("Скопировано"), parent), timer(new QTimer(this))
{
    setObjectName(QStringLiteral("copiedLabel"));
    setProperty("role", QStringLiteral("copied"));
    setAccessibleName(accessibleName);
    setTextFormat(Qt::PlainText);
    hide();
    timer->setSingleShot(true);
    timer->setInterval(kCopiedShownMs);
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
