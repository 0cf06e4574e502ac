#include "PageFrame.h"

#include "Page.h"

#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout *createPageFrame(Page *page, int spacing)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(spacing);
    auto *heading = new QLabel(page->heading(), page);
    heading->setObjectName(QStringLiteral("pageTitle"));
    layout->addWidget(heading, 0);
    return layout;
}

QVBoxLayout *createPageFrame(Page *page, int spacing, const QString &description)
{
    QVBoxLayout *layout = createPageFrame(page, spacing);
    auto *label = new QLabel(description, page);
    label->setObjectName(QStringLiteral("description"));
    label->setWordWrap(true);
    layout->addWidget(label, 0);
    return layout;
}
