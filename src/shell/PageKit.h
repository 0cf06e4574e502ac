#pragma once

#include <QLabel>
#include <QPointer>
#include <QSpinBox>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// Makers for the controls pages add beside the designed ones. Each carries a
// `role` property that rules of the one style sheet select, so an added
// control looks like its kind without reusing a designed object name.
namespace pagekit {

// How long "Скопировано" stays beside a copy button.
inline constexpr int kCopiedShownMs = 2000;
// The spacing between the controls of one row, on every page.
inline constexpr int kRowSpacing = 10;
// A row of controls with the house spacing.
QHBoxLayout *row();

// A button drawn like the secondary button, with a paler disabled state.
QPushButton *secondaryButton(const QString &text, const QString &accessibleName, QWidget *parent);
// One of a few buttons of which one is chosen (the trace page's "Таблица" /
// "Вывод"): drawn like the secondary button, and checked while chosen.
QPushButton *choiceButton(const QString &text, const QString &objectName, const QString &description,
                          QWidget *parent);
// Choice buttons side by side in a row of their own, one checked at a time;
// Tab stops at the checked one, the arrows move and choose between them.
QHBoxLayout *choiceRow(std::initializer_list<QPushButton *> buttons, QWidget *parent);
// A text field drawn like the page's address input.
QLineEdit *inputField(const QString &accessibleName, QWidget *parent);
// The caption of a field beside it, which focuses the field on its mnemonic.
QLabel *fieldLabel(const QString &text, QWidget *buddy, QWidget *parent);
// A result or message line that wraps to the width it is given and so never
// widens the page, however long a word it holds.
QLabel *wrappingLabel(const QString &accessibleName, QWidget *parent);
// The result of a check as rich text ("resultLabel"), with the text it shows
// before the first check; selectable, and wrapped like wrappingLabel().
QLabel *resultLabel(QWidget *parent);
// Small grey text under or beside a field: its range, a size note.
QLabel *hintLabel(const QString &text, QWidget *parent);

// A table of results read a row at a time: whole rows selected, nothing
// edited, one line a row shortened in the middle, rows set a little closer
// than the style's so that more of them show, no row numbers.
void setUpResultTable(QTableView *table);

// Sets a property the style sheet selects on, and has the look follow it.
void setStyleProperty(QWidget *widget, const char *name, const QString &value);

} // namespace pagekit

// One line of status that never widens the page: a text longer than the line
// is shortened in the middle ("…"), and the whole of it is the tool tip.
class StatusLine : public QLabel
{
    Q_OBJECT

public:
    StatusLine(const QString &accessibleName, QWidget *parent);

    void setFullText(const QString &text);
    // With a tool tip of its own, shown whether or not the text is shortened.
    void setFullText(const QString &text, const QString &tip);
    // What is shown in a given width, for a text that knows which of its parts may go.
    using Fit = std::function<QString(int width, const QFontMetrics &metrics)>;
    // Shortened by `fit` instead of in the middle.
    void setFullText(const QString &text, const QString &tip, const Fit &fit);
    QString fullText() const { return full; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString full;
    QString tipText;
    Fit fitted;
};

// The caption under a check's result that says what the result is for and
// when it came: "Результат для «example.com» · 14:02". Once the field no
// longer holds what was checked it adds " — адрес изменён", so that the
// result is not read as the answer for the new text.
class ResultCaption : public StatusLine
{
    Q_OBJECT

public:
    explicit ResultCaption(QWidget *parent);

    [[nodiscard]] static QString text(const QString &subject, const QString &time, bool changed);

    // A result for `subject` has just come.
    void showFor(const QString &subject);
    // Whether the field still asks for what the result is for.
    void setChanged(bool changed);
    // No result to speak of (a check runs, or the input was refused).
    void clear();
    [[nodiscard]] const QString &subject() const { return checked; }

private:
    void refresh();

    QString checked;
    QString time;
    bool changed = false;
};

// "Скопировано" beside a copy button for two seconds after each copy.
class CopiedNote : public QLabel
{
    Q_OBJECT

public:
    CopiedNote(const QString &accessibleName, QWidget *parent);
    void flash();

private:
    QTimer *timer = nullptr;
};

// A spin box that takes any number typed and, when it lies outside the range,
// puts the nearest bound in its place and says so, instead of dropping the
// digit or going back to the old value without a word.
class RangeSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit RangeSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    // "от 8 до 64", the range as the hint and tool tip show it.
    QString rangeText() const;

signals:
    void corrected(const QString &typed, int value);
    // The user typed in the field.
    void edited();
};

// The range of `spin` as a hint; after a correction it reads, for example,
// "от 8 до 64: 99 исправлено на 64" until the field is edited again.
QLabel *rangeHint(RangeSpinBox *spin, QWidget *parent);

// Gives the keyboard focus back to a page's input after a run. Disabling the
// control that holds the focus sends it on to the next one in the chain,
// often out of the page; when the run ends and the focus is still where it
// went, it comes to the input, ready for the next host.
class FocusReturn
{
public:
    // Call before a run disables `controls`: when one of them holds the
    // focus, it is to come back to `input`.
    void leaving(QWidget *input, std::initializer_list<QWidget *> controls);
    // Call after they are disabled.
    void left();
    // Call after they are enabled again.
    void back();

private:
    QPointer<QWidget> target;
    QPointer<QWidget> parked;
};
