#include "TracePage.h"

#include "HopTableModel.h"
#include "PageKit.h"
#include "ProgramCommand.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kNameColumn = 1;
// How much output one pass reads at most, and for how long it goes on.
constexpr qsizetype kReadPiece = 2048;
constexpr qint64 kReadBudgetNs = 4 * 1000 * 1000;

} // namespace

TracePage::TracePage(QWidget *parent)
    : CommandPage(QStringLiteral("Трассировка"),
                  QStringLiteral("Показывает маршрут пакетов до указанного адреса (tracert, "
                                 "traceroute или tracepath)."),
                  QStringLiteral("Введите IP или домен"), parent)
    // Looked up once: a program installed or removed later is noticed at the next start.
    , programPath(locateTraceProgram())
{
    hopModel = new HopTableModel(this);
    hopTable = new QTableView(this);
    hopTable->setObjectName(QStringLiteral("hopTable"));
    hopTable->setAccessibleName(QStringLiteral("Узлы маршрута"));
    hopTable->setModel(hopModel);
    hopTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    hopTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hopTable->verticalHeader()->hide();
    hopTable->setWordWrap(false);
    hopTable->setTextElideMode(Qt::ElideMiddle);
    QHeaderView *header = hopTable->horizontalHeader();
    // The name takes what is left, so a long one never widens the page; the
    // other columns grow to what they hold (fitColumns).
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(36);

    // Hops already in the table change in place (a hop's line still being
    // printed, tracepath's second probe): their texts are measured again.
    const auto changed = [this](int row) { changedFrom = std::min(changedFrom, row); };
    connect(hopModel, &QAbstractItemModel::dataChanged, this,
            [changed](const QModelIndex &topLeft) { changed(topLeft.row()); });
    connect(hopModel, &QAbstractItemModel::rowsInserted, this,
            [changed](const QModelIndex &, int first) { changed(first); });

    readTimer = new QTimer(this);
    readTimer->setSingleShot(true);
    readTimer->setInterval(0);
    connect(readTimer, &QTimer::timeout, this, &TracePage::readSome);

    // The switch stands above the area; the table takes the output's place.
    QVBoxLayout *layout = frameLayout();
    const int at = layout->indexOf(outputArea());
    tableButton = pagekit::choiceButton(QStringLiteral("Таблица"), QStringLiteral("hopViewTable"),
                                        QStringLiteral("Показать узлы маршрута таблицей"), this);
    outputButton = pagekit::choiceButton(QStringLiteral("Вывод"), QStringLiteral("hopViewOutput"),
                                         QStringLiteral("Показать вывод программы как есть"), this);
    layout->insertLayout(at, pagekit::choiceRow({tableButton, outputButton}, this));
    // What the page says in its output (a refused host, a start error, a name
    // that does not resolve) stands above the table too, which hides the output.
    messageLabel = pagekit::wrappingLabel(QStringLiteral("Сообщение трассировки"), this);
    messageLabel->setObjectName(QStringLiteral("traceMessage"));
    messageLabel->setProperty("role", QStringLiteral("status"));
    messageLabel->setProperty("state", QStringLiteral("error"));
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageLabel->hide();
    layout->insertWidget(at + 2, messageLabel);
    layout->insertWidget(at + 3, hopTable, 1);
    tableButton->setChecked(true);
    showTable(true);
    connect(tableButton, &QPushButton::toggled, this, &TracePage::showTable);
}

void TracePage::showTable(bool table)
{
    hopTable->setVisible(table);
    outputArea()->setVisible(!table);
    messageLabel->setVisible(table && !messageLabel->text().isEmpty());
}

void TracePage::setMessage(const QString &text)
{
    messageLabel->setText(text);
    messageLabel->setVisible(tableButton->isChecked() && !text.isEmpty());
}

void TracePage::messageShown(const QString &text)
{
    setMessage(text);
}

QString TracePage::program() const
{
    return programPath;
}

QStringList TracePage::arguments(const QString &host) const
{
    return traceArguments(programPath, host);
}

void TracePage::runStarted()
{
    reader = TraceHopReader();
    unread.clear();
    readAt = 0;
    ended = false;
    readTimer->stop();
    hopModel->clear();
    measuredRows = 0;
    fitColumns();
    setMessage(QString());
}

void TracePage::outputArrived(const QString &text)
{
    // What has been read is dropped now and then, not on every pass.
    if (readAt > 0 && readAt >= unread.size() / 2) {
        unread.remove(0, readAt);
        readAt = 0;
    }
    unread += text;
    // Read on a pass of its own, not on top of the work that brought it.
    if (!readTimer->isActive())
        readTimer->start();
}

void TracePage::runEnded()
{
    ended = true;
    readSome();
}

// Reads the output a piece at a time for a few milliseconds, then lets the
// window have its turn: a program that prints thousands of hops at once is
// read over several passes of the event loop.
void TracePage::readSome()
{
    QElapsedTimer spent;
    spent.start();
    while (readAt < unread.size() && spent.nsecsElapsed() < kReadBudgetNs) {
        const qsizetype piece = std::min(kReadPiece, unread.size() - readAt);
        reader.feed(QStringView(unread).mid(readAt, piece));
        readAt += piece;
    }
    const bool allRead = readAt == unread.size();
    if (allRead) {
        unread.clear();
        readAt = 0;
    }
    const bool done = allRead && ended;
    if (done)
        reader.finish();
    else if (!allRead)
        readTimer->start();
    if (reader.failure() && messageLabel->text().isEmpty())
        setMessage(QStringLiteral("⚠ ") + traceFailureText(*reader.failure()));
    hopModel->setHops(done ? reader.hops() : reader.hopsSoFar());
    fitColumns();
}

// Widens a column to the widest text of the rows added or changed since the
// last call. The view's own fitting measures every row of a hidden table each
// time, which a long trace on a page not shown makes slow.
void TracePage::fitColumns()
{
    QHeaderView *header = hopTable->horizontalHeader();
    const int rows = hopModel->rowCount();
    if (rows < measuredRows || measuredRows == 0) {
        for (int column = 0; column < hopModel->columnCount(); ++column) {
            if (column != kNameColumn)
                header->resizeSection(column, header->sectionSizeHint(column));
        }
        measuredRows = 0;
    }
    QFont boldFont = hopTable->font();
    boldFont.setBold(true);
    const QFontMetrics plain(hopTable->font());
    const QFontMetrics bold(boldFont);
    // The delegate's text margins on both sides and the grid line.
    const int margin = 2 * (hopTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, hopTable) + 1) + 2;
    for (int row = std::min(measuredRows, changedFrom); row < rows; ++row) {
        const bool reached = hopModel->index(row, 0).data(HopTableModel::ReachedRole).toBool();
        const QFontMetrics &metrics = reached ? bold : plain;
        for (int column = 0; column < hopModel->columnCount(); ++column) {
            if (column == kNameColumn)
                continue;
            const int width = metrics.horizontalAdvance(hopModel->index(row, column).data().toString()) + margin;
            if (width > header->sectionSize(column))
                header->resizeSection(column, width);
        }
    }
    measuredRows = rows;
    changedFrom = rows;
}
