#include "StyleSheet.h"
#include "Colours.h"

#include <QString>

namespace {

// Rule order matters where two rules tie in specificity (the two QCheckBox rules).
const char kStyleSheet[] =
    "QMainWindow { background-color: #f5f6f8; }"
    "#navPanel { background-color: #2b2f3a; }"
    "#navPanel QScrollArea { border: none; background: transparent; }"
    "#navPanel QScrollArea > QWidget > QWidget { background: transparent; }"
    "#navGroup { color: #8b93a5; font-size: 9.5pt; font-weight: 600; padding: 12px 12px 4px 12px; }"
    "#navButton { color: #dfe3ea; background-color: transparent; border: none; border-radius: 6px;"
    " padding: 8px 14px 8px 20px; font-size: 11pt; text-align: left; }"
    "#navButton:hover { background-color: #3a4150; }"
    "#navButton:checked { background-color: #4b8cf8; color: #ffffff; }"
    "#navPanel QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
    "#navPanel QScrollBar::handle:vertical { background: #3a4150; border-radius: 4px; min-height: 30px; }"
    "#navPanel QScrollBar::add-line:vertical, #navPanel QScrollBar::sub-line:vertical { height: 0; }"
    "#pageTitle { font-size: 19pt; font-weight: 600; color: #1f232b; }"
    "#description { font-size: 11pt; color: #6a717d; }"
    "#input, #addressEdit { font-size: 12pt; padding: 8px 12px; border: 1px solid #c9cfd8;"
    " border-radius: 6px; background-color: #ffffff; color: #1f232b; }"
    "#input:focus, #addressEdit:focus { border-color: #4b8cf8; }"
    "#output, #infoText, #hashResult { font-family: 'Ubuntu Mono', 'DejaVu Sans Mono', 'Courier New', monospace;"
    " font-size: 10.5pt; color: #1f232b; background-color: #ffffff; border: 1px solid #c9cfd8;"
    " border-radius: 6px; padding: 6px; }"
    "#primaryButton { font-size: 12pt; font-weight: 600; color: #ffffff; background-color: #4b8cf8;"
    " border: none; border-radius: 6px; padding: 9px 26px; }"
    "#primaryButton:hover { background-color: #3d7ae0; }"
    "#primaryButton:disabled { background-color: #9db9e8; }"
    "#secondaryButton { font-size: 11pt; color: #1f232b; background-color: #ffffff;"
    " border: 1px solid #c9cfd8; border-radius: 6px; padding: 8px 18px; }"
    "#secondaryButton:hover { background-color: #eef1f5; }"
    "#resultLabel { font-size: 11pt; color: " ZELVARIX_COLOUR_TEXT "; }"
    "QSpinBox, QComboBox, QCheckBox { font-size: 11pt; color: #1f232b; background-color: #ffffff;"
    " border: 1px solid #c9cfd8; border-radius: 6px; padding: 4px 8px; }"
    "QCheckBox { border: none; background: transparent; padding: 2px; }";

// Appended after the rules above and never mixed into them. Once a widget type
// is styled, Qt draws only what the sheet describes: without these a check
// box's box, a spin box's arrows and the keyboard focus would not show at all.
// Focus borders trade padding for border width, so a control keeps its size.
const char kControlRules[] =
    "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid #c9cfd8;"
    " border-radius: 4px; background-color: #ffffff; }"
    "QCheckBox::indicator:hover { border-color: #4b8cf8; }"
    "QCheckBox::indicator:checked { border-color: #4b8cf8; background-color: #4b8cf8;"
    " image: url(:/controls/check.png); }"
    "QCheckBox::indicator:disabled { border-color: #dde1e7; background-color: #eef1f5; }"
    "QCheckBox:focus { border: 1px solid #4b8cf8; border-radius: 4px; padding: 1px; }"
    "QSpinBox { padding-right: 26px; }"
    "QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: padding; width: 20px;"
    " border: none; border-left: 1px solid #c9cfd8; background-color: #ffffff; }"
    "QSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 5px; }"
    "QSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 5px;"
    " border-top: 1px solid #c9cfd8; }"
    "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: #eef1f5; }"
    "QSpinBox::up-arrow { image: url(:/controls/arrow-up.png); width: 9px; height: 5px; }"
    "QSpinBox::down-arrow { image: url(:/controls/arrow-down.png); width: 9px; height: 5px; }"
    "QSpinBox::up-arrow:off, QSpinBox::up-arrow:disabled {"
    " image: url(:/controls/arrow-up-disabled.png); }"
    "QSpinBox::down-arrow:off, QSpinBox::down-arrow:disabled {"
    " image: url(:/controls/arrow-down-disabled.png); }"
    "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 20px;"
    " border: none; border-left: 1px solid #c9cfd8; }"
    "QComboBox::down-arrow { image: url(:/controls/arrow-down.png); width: 9px; height: 5px; }"
    "QSpinBox:focus, QComboBox:focus { border-color: #4b8cf8; }"
    "#output:focus, #infoText:focus, #hashResult:focus { border-color: #4b8cf8; }"
    // Windows fills a scroll bar's track with a dotted pattern unless told otherwise.
    "#navPanel QScrollBar::add-page:vertical, #navPanel QScrollBar::sub-page:vertical { background: none; }"
    "#navButton:focus { border: 2px solid #8fb4fa; padding: 6px 12px 6px 18px; }"
    "#primaryButton:focus { border: 2px solid #1f4fb0; padding: 7px 24px; }"
    "#secondaryButton:focus { border: 2px solid #4b8cf8; padding: 7px 17px; }";

// The looks of controls added beside the specified ones, chosen by their
// `role` property (set by the page kit), and the disabled states the rules
// above leave out, so that a control that cannot be used looks it.
const char kRoleRules[] =
    "QPushButton[role=\"secondary\"] { font-size: 11pt; color: #1f232b; background-color: #ffffff;"
    " border: 1px solid #c9cfd8; border-radius: 6px; padding: 8px 18px; }"
    "QPushButton[role=\"secondary\"]:hover { background-color: #eef1f5; }"
    "QPushButton[role=\"secondary\"]:focus { border: 2px solid #4b8cf8; padding: 7px 17px; }"
    // A secondary button that stands for a choice shows which one is taken.
    "QPushButton[role=\"secondary\"]:checked { background-color: #e8f0fe; border-color: #4b8cf8; color: #1f4fb0; }"
    "#secondaryButton:disabled, QPushButton[role=\"secondary\"]:disabled { color: #a3a9b3;"
    " background-color: #eef1f5; border-color: #dde1e7; }"
    "QLineEdit[role=\"input\"] { font-size: 12pt; padding: 8px 12px; border: 1px solid #c9cfd8;"
    " border-radius: 6px; background-color: #ffffff; color: #1f232b; }"
    "QLineEdit[role=\"input\"]:focus { border-color: #4b8cf8; }"
    "#input:disabled, #addressEdit:disabled, QLineEdit[role=\"input\"]:disabled { color: #8b93a5;"
    " background-color: #eef1f5; border-color: #dde1e7; }"
    "QLabel[role=\"hint\"] { font-size: 9.5pt; color: #6a717d; }"
    "QLabel[role=\"hint\"][state=\"corrected\"] { color: #b3541e; }"
    "QLabel[role=\"status\"] { font-size: 11pt; color: " ZELVARIX_COLOUR_TEXT "; }"
    "QLabel[role=\"copied\"] { font-size: 11pt; color: #1e8e3e; }"
    "QLabel[role=\"password\"] { font-family: 'Ubuntu Mono', 'DejaVu Sans Mono', 'Courier New', monospace;"
    " font-size: 13pt; color: #1f232b; }"
    "QProgressBar[role=\"strength\"] { background-color: #e4e8ee; border: none; border-radius: 5px; }"
    "QProgressBar[role=\"strength\"]::chunk { background-color: #d93025; border-radius: 5px; }"
    "QProgressBar[role=\"strength\"][level=\"medium\"]::chunk { background-color: #e8a317; }"
    "QProgressBar[role=\"strength\"][level=\"strong\"]::chunk { background-color: #34a853; }"
    "QProgressBar[role=\"strength\"][level=\"veryStrong\"]::chunk { background-color: #1e8e3e; }"
    "QLabel[role=\"fieldLabel\"] { font-size: 11pt; color: " ZELVARIX_COLOUR_TEXT "; }"
    "QLabel[role=\"caption\"] { font-size: 9.5pt; color: #6a717d; }"
    "QProgressBar[role=\"thinProgress\"] { background-color: #e4e8ee; border: none; border-radius: 3px; }"
    "QProgressBar[role=\"thinProgress\"]::chunk { background-color: #4b8cf8; border-radius: 3px; }"
    // A bar that carries its figures as text: a pale fill keeps the text readable.
    "QProgressBar[role=\"progress\"] { font-size: 9.5pt; color: #1f232b; background-color: #ffffff;"
    " border: 1px solid #c9cfd8; border-radius: 6px; text-align: center; min-height: 26px; }"
    "QProgressBar[role=\"progress\"]::chunk { background-color: #c5d9fc; border-radius: 5px; }"
    // The host completions: a popup window under its field, in the field's font.
    "QAbstractItemView[role=\"completions\"] { font-size: 12pt; color: #1f232b; background-color: #ffffff;"
    " border: 1px solid #c9cfd8; selection-background-color: #4b8cf8; selection-color: #ffffff; }"
    "QAbstractItemView[role=\"completions\"]::item { padding: 4px 11px; }"
    // A line that tells what went wrong with what was typed or asked.
    "QLabel[role=\"hint\"][state=\"error\"], QLabel[role=\"status\"][state=\"error\"] { color: " ZELVARIX_COLOUR_ERROR "; }"
    // A choice among secondary buttons (the trace page's "Таблица" / "Вывод")
    // marks focus with its own darker frame, which a taken choice's blue frame
    // would otherwise hide, and never with the system's dotted rectangle.
    "QPushButton[role=\"secondary\"][checkable=\"true\"] { outline: none; }"
    "QPushButton[role=\"secondary\"][checkable=\"true\"]:focus { border: 2px solid #1f4fb0; padding: 7px 17px; }";

} // namespace

QString applicationStyleSheet()
{
    return QString::fromUtf8(kStyleSheet) + QString::fromUtf8(kControlRules) + QString::fromUtf8(kRoleRules);
}
