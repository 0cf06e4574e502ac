#include "PageFrame.h"

#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout *createPageFrame(QWidget *page, const QString &heading, int spacing)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(spacing);
    auto *title = new QLabel(heading, page);
    title->setObjectName(QStringLiteral("pageTitle"));
    layout->addWidget(title, 0);
    return layout;
}

QVBoxLayout *createPageFrame(QWidget *page, const QString &heading, int spacing, const QString &description)
{
    QVBoxLayout *layout = createPageFrame(page, heading, spacing);
    auto *label = new QLabel(description, page);
    label->setObjectName(QStringLiteral("description"));
    label->setWordWrap(true);
    layout->addWidget(label, 0);
    return layout;
}
