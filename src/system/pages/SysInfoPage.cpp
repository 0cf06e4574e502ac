#include "SysInfoPage.h"

#include "AdapterReading.h"
#include "AdapterReport.h"
#include "PageFrame.h"
#include "PageKit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

QString SysInfoPage::title() const
{
    return QStringLiteral("Информация о ПК");
}

SysInfoPage::SysInfoPage(QWidget *parent) : SysInfoPage(readComputerFacts(), parent) {}

SysInfoPage::SysInfoPage(const ComputerFacts &facts, QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16);

    infoText = new QTextEdit(this);
    infoText->setAccessibleName(QStringLiteral("Сведения о компьютере"));
    infoText->setObjectName(QStringLiteral("infoText"));
    infoText->setReadOnly(true);
    layout->addWidget(infoText, 1);

    // The page's own controls, under the list they act on.
    auto *actions = pagekit::row();
    refreshButton = pagekit::secondaryButton(QStringLiteral("Обновить"),
                                             QStringLiteral("Прочитать сетевые адаптеры заново"), this);
    refreshButton->setObjectName(QStringLiteral("refreshAdaptersButton"));
    actions->addWidget(refreshButton);
    copyAllButton = pagekit::secondaryButton(QStringLiteral("Копировать всё"),
                                             QStringLiteral("Копировать все сведения в буфер обмена"), this);
    copyAllButton->setObjectName(QStringLiteral("copyAllButton"));
    actions->addWidget(copyAllButton);
    copiedNote = new CopiedNote(QStringLiteral("Сведения скопированы"), this);
    actions->addWidget(copiedNote);
    actions->addStretch(1);
    layout->addLayout(actions);

    adapterReading = new AdapterReading(this);
    connect(adapterReading, &AdapterReading::finished, this, &SysInfoPage::showAdapters);
    connect(refreshButton, &QPushButton::clicked, this, &SysInfoPage::readAdapters);
    connect(copyAllButton, &QPushButton::clicked, this, &SysInfoPage::copyAll);

    buildInfo(facts);
}

void SysInfoPage::addField(const QString &name, const QString &value)
{
    infoText->append(QStringLiteral("<b>%1:</b> %2").arg(name.toHtmlEscaped(), value.toHtmlEscaped()));
    shownFacts.append({name, value});
}

void SysInfoPage::buildInfo(const ComputerFacts &facts)
{
    for (const FactRow &row : factRows(facts))
        addField(row.name, row.value);

    infoText->moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
}

void SysInfoPage::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    if (sectionStart < 0)
        readAdapters();
}

// A click while a reading runs does nothing: the button stays enabled, so
// that the keyboard focus never leaves it for the few milliseconds of a reading.
void SysInfoPage::readAdapters()
{
    if (!adapterReading->start())
        return;
    // The first reading says it is under way; a later one keeps the last
    // adapters in view until the new ones come.
    if (sectionStart < 0)
        showAdapters();
}

void SysInfoPage::showAdapters()
{
    QTextDocument *document = infoText->document();
    if (sectionStart < 0)
        sectionStart = document->characterCount() - 1;
    // Replaced in place, so the view stays where the user scrolled it.
    const int scrolled = infoText->verticalScrollBar()->value();
    QTextCursor cursor(document);
    cursor.setPosition(sectionStart);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (const AdapterReport::Paragraph &paragraph :
         AdapterReport::sectionParagraphs(adapterReading->reading(), adapterReading->adapters())) {
        QTextBlockFormat format;
        switch (paragraph.kind) {
        case AdapterReport::Paragraph::Kind::Title:
            format.setTopMargin(14);
            break;
        case AdapterReport::Paragraph::Kind::Adapter:
            format.setTopMargin(10);
            break;
        case AdapterReport::Paragraph::Kind::Row:
            format.setLeftMargin(24);
            break;
        case AdapterReport::Paragraph::Kind::Note:
            break;
        }
        cursor.insertBlock(format, QTextCharFormat());
        cursor.insertHtml(paragraph.html);
    }
    infoText->verticalScrollBar()->setValue(scrolled);
}

void SysInfoPage::copyAll()
{
    QGuiApplication::clipboard()->setText(
        AdapterReport::plainText(shownFacts, adapterReading->reading(), adapterReading->adapters()));
    copiedNote->flash();
}
