#pragma once

// Reading back what the pages show.

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStringList>
#include <QTextBlock>
#include <QVBoxLayout>

namespace testsupport {

// The text of every paragraph of an output area, in order.
inline QStringList paragraphs(const QPlainTextEdit *output)
{
    QStringList list;
    for (QTextBlock b = output->document()->begin(); b.isValid(); b = b.next())
        list << b.text();
    return list;
}

// Texts of a window's navigation items from top to bottom, captions included,
// as "objectName:text", and "stretch" for the trailing stretch.
inline QStringList navTexts(const QWidget &window)
{
    QStringList texts;
    auto *scroll = window.findChild<QScrollArea *>();
    auto *layout = qobject_cast<QVBoxLayout *>(scroll->widget()->layout());
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->objectName() + QLatin1Char(':') + label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->objectName() + QLatin1Char(':') + button->text();
        else if (!w)
            texts << QStringLiteral("stretch");
    }
    return texts;
}

} // namespace testsupport
