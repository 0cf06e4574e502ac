#pragma once

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Empty when the page opens with the common header: a column with margins
// 32, 28, 32, 28 and spacing 16, a "pageTitle" heading and a word-wrapped
// "description" line with these texts; otherwise what differs.
inline QString pageHeaderProblem(const QWidget &page, const QString &heading,
                                 const QString &description)
{
    auto *root = qobject_cast<QVBoxLayout *>(page.layout());
    if (!root || root->count() < 2)
        return QStringLiteral("no column layout with a heading and a description");
    if (root->contentsMargins() != QMargins(32, 28, 32, 28) || root->spacing() != 16)
        return QStringLiteral("column margins or spacing differ");
    auto *title = qobject_cast<QLabel *>(root->itemAt(0)->widget());
    if (!title || title->objectName() != QLatin1String("pageTitle") || title->text() != heading)
        return QStringLiteral("first item is not the heading \"%1\"").arg(heading);
    auto *line = qobject_cast<QLabel *>(root->itemAt(1)->widget());
    if (!line || line->objectName() != QLatin1String("description") || line->text() != description
        || !line->wordWrap())
        return QStringLiteral("second item is not the word-wrapped description \"%1\"").arg(description);
    return QString();
}
