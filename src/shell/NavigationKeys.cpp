#include "NavigationKeys.h"

#include <QKeySequence>
#include <QString>

namespace NavigationKeys {

namespace {

constexpr Qt::Key kPageKeys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
                                 Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8,
                                 Qt::Key_9, Qt::Key_0, Qt::Key_Minus, Qt::Key_Equal};
constexpr int kPageKeyCount = int(sizeof kPageKeys / sizeof kPageKeys[0]);

} // namespace

QKeySequence pageKey(int index)
{
    if (index < 0 || index >= kPageKeyCount)
        return {};
    return QKeySequence(Qt::CTRL | kPageKeys[index]);
}

QString pageKeyToolTip(int index)
{
    const QKeySequence key = pageKey(index);
    if (key.isEmpty())
        return {};
    return QStringLiteral("Сочетание клавиш: %1").arg(key.toString(QKeySequence::NativeText));
}

int steppedPage(int current, int count, int step)
{
    if (count <= 0)
        return -1;
    // Modulo of a negative number keeps its sign in C++; shift it back into range.
    const int next = (current + step) % count;
    return next < 0 ? next + count : next;
}

} // namespace NavigationKeys
