#include "StyleSheet.h"
#include "Colours.h"

#include <QString>

namespace {

// Looks that a designed object name and an added control's role share,
// written once.
#define INPUT_LOOK "font-size: 12pt; padding: 8px 12px; border: 1px solid " ZELVARIX_COLOUR_BORDER ";" \
                   " border-radius: 6px; background-color: " ZELVARIX_COLOUR_BASE "; color: " ZELVARIX_COLOUR_INK ";"
#define INPUT_FOCUS_LOOK "border-color: " ZELVARIX_COLOUR_ACCENT ";"
#define SECONDARY_LOOK "font-size: 11pt; color: " ZELVARIX_COLOUR_INK "; background-color: " ZELVARIX_COLOUR_BASE ";" \
                       " border: 1px solid " ZELVARIX_COLOUR_BORDER "; border-radius: 6px; padding: 8px 18px;"
#define SECONDARY_HOVER_LOOK "background-color: " ZELVARIX_COLOUR_HOVER ";"
#define SECONDARY_FOCUS_LOOK "border: 2px solid " ZELVARIX_COLOUR_ACCENT "; padding: 7px 17px;"
#define MONOSPACE "font-family: 'Ubuntu Mono', 'DejaVu Sans Mono', 'Courier New', monospace;"

// Rule order matters where two rules tie in specificity (the two QCheckBox rules).
const char kStyleSheet[] =
    "QMainWindow { background-color: " ZELVARIX_COLOUR_WINDOW "; }"
    "#navPanel { background-color: " ZELVARIX_COLOUR_NAV_GROUND "; }"
    "#navPanel QScrollArea { border: none; background: transparent; }"
    "#navPanel QScrollArea > QWidget > QWidget { background: transparent; }"
    "#navGroup { color: " ZELVARIX_COLOUR_NAV_GROUP "; font-size: 9.5pt; font-weight: 600; padding: 12px 12px 4px 12px; }"
    "#navButton { color: " ZELVARIX_COLOUR_NAV_TEXT "; background-color: transparent; border: none; border-radius: 6px;"
    " padding: 8px 14px 8px 20px; font-size: 11pt; text-align: left; }"
    "#navButton:hover { background-color: " ZELVARIX_COLOUR_NAV_HOVER "; }"
    "#navButton:checked { background-color: " ZELVARIX_COLOUR_ACCENT "; color: " ZELVARIX_COLOUR_NAV_CHOSEN_TEXT "; }"
    "#navPanel QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
    "#navPanel QScrollBar::handle:vertical { background: " ZELVARIX_COLOUR_NAV_HOVER "; border-radius: 4px; min-height: 30px; }"
    "#navPanel QScrollBar::add-line:vertical, #navPanel QScrollBar::sub-line:vertical { height: 0; }"
    "#pageTitle { font-size: 19pt; font-weight: 600; color: " ZELVARIX_COLOUR_INK "; }"
    "#description { font-size: 11pt; color: " ZELVARIX_COLOUR_MUTED "; }"
    "#input, #addressEdit { " INPUT_LOOK " }"
    "#input:focus, #addressEdit:focus { " INPUT_FOCUS_LOOK " }"
    "#output, #infoText, #hashResult { " MONOSPACE
    " font-size: 10.5pt; color: " ZELVARIX_COLOUR_INK "; background-color: " ZELVARIX_COLOUR_BASE "; border: 1px solid " ZELVARIX_COLOUR_BORDER ";"
    " border-radius: 6px; padding: 6px; }"
    "#primaryButton { font-size: 12pt; font-weight: 600; color: " ZELVARIX_COLOUR_ON_ACCENT "; background-color: " ZELVARIX_COLOUR_ACCENT ";"
    " border: none; border-radius: 6px; padding: 9px 26px; }"
    "#primaryButton:hover { background-color: " ZELVARIX_COLOUR_ACCENT_HOVER "; }"
    "#primaryButton:disabled { background-color: " ZELVARIX_COLOUR_ACCENT_DISABLED "; }"
    "#secondaryButton { " SECONDARY_LOOK " }"
    "#secondaryButton:hover { " SECONDARY_HOVER_LOOK " }"
    "#resultLabel { font-size: 11pt; color: " ZELVARIX_COLOUR_TEXT "; }"
    "QSpinBox, QComboBox, QCheckBox { font-size: 11pt; color: " ZELVARIX_COLOUR_INK "; background-color: " ZELVARIX_COLOUR_BASE ";"
    " border: 1px solid " ZELVARIX_COLOUR_BORDER "; border-radius: 6px; padding: 4px 8px; }"
    "QCheckBox { border: none; background: transparent; padding: 2px; }";

// Appended after the rules above and never mixed into them. Once a widget type
// is styled, Qt draws only what the sheet describes: without these a check
// box's box, a spin box's arrows and the keyboard focus would not show at all.
// Focus borders trade padding for border width, so a control keeps its size.
const char kControlRules[] =
    "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid " ZELVARIX_COLOUR_BORDER ";"
    " border-radius: 4px; background-color: " ZELVARIX_COLOUR_BASE "; }"
    "QCheckBox::indicator:hover { border-color: " ZELVARIX_COLOUR_ACCENT "; }"
    "QCheckBox::indicator:checked { border-color: " ZELVARIX_COLOUR_ACCENT "; background-color: " ZELVARIX_COLOUR_ACCENT ";"
    " image: url(:/controls/check.png); }"
    "QCheckBox::indicator:disabled { border-color: " ZELVARIX_COLOUR_BORDER_DISABLED "; background-color: " ZELVARIX_COLOUR_HOVER "; }"
    "QCheckBox:focus { border: 1px solid " ZELVARIX_COLOUR_ACCENT "; border-radius: 4px; padding: 1px; }"
    "QSpinBox { padding-right: 26px; }"
    "QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: padding; width: 20px;"
    " border: none; border-left: 1px solid " ZELVARIX_COLOUR_BORDER "; background-color: " ZELVARIX_COLOUR_BASE "; }"
    "QSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 5px; }"
    "QSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 5px;"
    " border-top: 1px solid " ZELVARIX_COLOUR_BORDER "; }"
    "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: " ZELVARIX_COLOUR_HOVER "; }"
    "QSpinBox::up-arrow { image: url(:/controls/arrow-up.png); width: 9px; height: 5px; }"
    "QSpinBox::down-arrow { image: url(:/controls/arrow-down.png); width: 9px; height: 5px; }"
    "QSpinBox::up-arrow:off, QSpinBox::up-arrow:disabled {"
    " image: url(:/controls/arrow-up-disabled.png); }"
    "QSpinBox::down-arrow:off, QSpinBox::down-arrow:disabled {"
    " image: url(:/controls/arrow-down-disabled.png); }"
    "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 20px;"
    " border: none; border-left: 1px solid " ZELVARIX_COLOUR_BORDER "; }"
    "QComboBox::down-arrow { image: url(:/controls/arrow-down.png); width: 9px; height: 5px; }"
    "QSpinBox:focus, QComboBox:focus { border-color: " ZELVARIX_COLOUR_ACCENT "; }"
    "#output:focus, #infoText:focus, #hashResult:focus { border-color: " ZELVARIX_COLOUR_ACCENT "; }"
    // Windows fills a scroll bar's track with a dotted pattern unless told otherwise.
    "#navPanel QScrollBar::add-page:vertical, #navPanel QScrollBar::sub-page:vertical { background: none; }"
    "#navButton:focus { border: 2px solid " ZELVARIX_COLOUR_NAV_FOCUS "; padding: 6px 12px 6px 18px; }"
    "#primaryButton:focus { border: 2px solid " ZELVARIX_COLOUR_ACCENT_DEEP "; padding: 7px 24px; }"
    "#secondaryButton:focus { " SECONDARY_FOCUS_LOOK " }";

// The looks of controls added beside the designed ones, chosen by their
// `role` property (set by the page kit), and the disabled states the rules
// above leave out, so that a control that cannot be used looks it.
const char kRoleRules[] =
    "QPushButton[role=\"secondary\"] { " SECONDARY_LOOK " }"
    "QPushButton[role=\"secondary\"]:hover { " SECONDARY_HOVER_LOOK " }"
    "QPushButton[role=\"secondary\"]:focus { " SECONDARY_FOCUS_LOOK " }"
    // A secondary button that stands for a choice shows which one is taken.
    "QPushButton[role=\"secondary\"]:checked { background-color: " ZELVARIX_COLOUR_ACCENT_PALE "; border-color: " ZELVARIX_COLOUR_ACCENT "; color: " ZELVARIX_COLOUR_ACCENT_DEEP "; }"
    "#secondaryButton:disabled, QPushButton[role=\"secondary\"]:disabled { color: " ZELVARIX_COLOUR_DISABLED_TEXT ";"
    " background-color: " ZELVARIX_COLOUR_HOVER "; border-color: " ZELVARIX_COLOUR_BORDER_DISABLED "; }"
    "QLineEdit[role=\"input\"] { " INPUT_LOOK " }"
    "QLineEdit[role=\"input\"]:focus { " INPUT_FOCUS_LOOK " }"
    "#input:disabled, #addressEdit:disabled, QLineEdit[role=\"input\"]:disabled { color: " ZELVARIX_COLOUR_DISABLED_INPUT ";"
    " background-color: " ZELVARIX_COLOUR_HOVER "; border-color: " ZELVARIX_COLOUR_BORDER_DISABLED "; }"
    "QLabel[role=\"hint\"] { font-size: 9.5pt; color: " ZELVARIX_COLOUR_MUTED "; }"
    "QLabel[role=\"hint\"][state=\"corrected\"] { color: " ZELVARIX_COLOUR_CORRECTED "; }"
    "QLabel[role=\"status\"] { font-size: 11pt; color: " ZELVARIX_COLOUR_TEXT "; }"
    "QLabel[role=\"copied\"] { font-size: 11pt; color: " ZELVARIX_COLOUR_COPIED "; }"
    "QLabel[role=\"password\"] { " MONOSPACE
    " font-size: 13pt; color: " ZELVARIX_COLOUR_INK "; }"
    "QProgressBar[role=\"strength\"] { background-color: " ZELVARIX_COLOUR_TRACK "; border: none; border-radius: 5px; }"
    "QProgressBar[role=\"strength\"]::chunk { background-color: " ZELVARIX_COLOUR_STRENGTH_WEAK "; border-radius: 5px; }"
    "QProgressBar[role=\"strength\"][level=\"medium\"]::chunk { background-color: " ZELVARIX_COLOUR_STRENGTH_MEDIUM "; }"
    "QProgressBar[role=\"strength\"][level=\"strong\"]::chunk { background-color: " ZELVARIX_COLOUR_STRENGTH_STRONG "; }"
    "QProgressBar[role=\"strength\"][level=\"veryStrong\"]::chunk { background-color: " ZELVARIX_COLOUR_STRENGTH_VERY_STRONG "; }"
    "QLabel[role=\"fieldLabel\"] { font-size: 11pt; color: " ZELVARIX_COLOUR_TEXT "; }"
    "QLabel[role=\"caption\"] { font-size: 9.5pt; color: " ZELVARIX_COLOUR_MUTED "; }"
    "QProgressBar[role=\"thinProgress\"] { background-color: " ZELVARIX_COLOUR_TRACK "; border: none; border-radius: 3px; }"
    "QProgressBar[role=\"thinProgress\"]::chunk { background-color: " ZELVARIX_COLOUR_ACCENT "; border-radius: 3px; }"
    // A bar that carries its figures as text: a pale fill keeps the text readable.
    "QProgressBar[role=\"progress\"] { font-size: 9.5pt; color: " ZELVARIX_COLOUR_INK "; background-color: " ZELVARIX_COLOUR_BASE ";"
    " border: 1px solid " ZELVARIX_COLOUR_BORDER "; border-radius: 6px; text-align: center; min-height: 26px; }"
    "QProgressBar[role=\"progress\"]::chunk { background-color: " ZELVARIX_COLOUR_ACCENT_FILL "; border-radius: 5px; }"
    // The host completions: a popup window under its field, in the field's font.
    "QAbstractItemView[role=\"completions\"] { font-size: 12pt; color: " ZELVARIX_COLOUR_INK "; background-color: " ZELVARIX_COLOUR_BASE ";"
    " border: 1px solid " ZELVARIX_COLOUR_BORDER "; selection-background-color: " ZELVARIX_COLOUR_ACCENT "; selection-color: " ZELVARIX_COLOUR_ON_ACCENT "; }"
    "QAbstractItemView[role=\"completions\"]::item { padding: 4px 11px; }"
    // A line that tells what went wrong with what was typed or asked.
    "QLabel[role=\"hint\"][state=\"error\"], QLabel[role=\"status\"][state=\"error\"] { color: " ZELVARIX_COLOUR_ERROR "; }"
    // Focus shows as the border the rules above give; the style's own dotted
    // frame would be drawn over the text as well.
    "#navButton, QPushButton[role=\"secondary\"] { outline: none; }"
    // A result whose field has been changed since: read with care.
    "QLabel[role=\"caption\"][state=\"changed\"] { color: " ZELVARIX_COLOUR_WARNING "; }"
    // A selector that does not apply (the DNS type while every type is asked) looks it.
    "QComboBox:disabled { color: " ZELVARIX_COLOUR_DISABLED_INPUT "; background-color: " ZELVARIX_COLOUR_HOVER ";"
    " border-color: " ZELVARIX_COLOUR_BORDER_DISABLED "; }"
    "QComboBox::drop-down:disabled { border-left-color: " ZELVARIX_COLOUR_BORDER_DISABLED "; }"
    "QComboBox::down-arrow:disabled { image: url(:/controls/arrow-down-disabled.png); }"
    // A choice among secondary buttons (the trace page's "Таблица" / "Вывод")
    // marks focus with its own darker frame, which a taken choice's blue frame
    // would otherwise hide.
    "QPushButton[role=\"secondary\"][checkable=\"true\"]:focus { border: 2px solid " ZELVARIX_COLOUR_ACCENT_DEEP "; padding: 7px 17px; }"
    // A check box that does not apply while work runs looks it, as the buttons beside it do.
    "QCheckBox:disabled { color: " ZELVARIX_COLOUR_DISABLED_TEXT "; }"
    // Every digest of a file: digits in the result field's face.
    "QTableView[role=\"digests\"] { " MONOSPACE " font-size: 10.5pt; }";

} // namespace

QString applicationStyleSheet()
{
    return QString::fromUtf8(kStyleSheet) + QString::fromUtf8(kControlRules) + QString::fromUtf8(kRoleRules);
}
