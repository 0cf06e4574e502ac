#include "StyleSheet.h"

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
    "#resultLabel { font-size: 11pt; color: #3c4043; }"
    "QSpinBox, QComboBox, QCheckBox { font-size: 11pt; color: #1f232b; background-color: #ffffff;"
    " border: 1px solid #c9cfd8; border-radius: 6px; padding: 4px 8px; }"
    "QCheckBox { border: none; background: transparent; padding: 2px; }";

} // namespace

QString applicationStyleSheet()
{
    return QString::fromUtf8(kStyleSheet);
}
