#include "TopProcessList.h"

#include "PageKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// A reading this soon after the last one is dropped: over a few
// milliseconds, processor time counted in whole clock ticks says little.
constexpr std::uint64_t kShortestGap = 5'000'000; // 0.5 s in 100-ns units
constexpr int kRowGap = 2;

} // namespace

TopProcessList::TopProcessList(const QString &headingText, const QString &tip, Rank ranker, QWidget *parent)
    : QWidget(parent), rank(std::move(ranker))
{
    setAccessibleName(headingText);
    auto *layout = new QVBoxLayout(this);
    // The rows set no least height: those without room are hidden instead.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kRowGap);

    heading = new QLabel(headingText, this);
    heading->setObjectName(QStringLiteral("topProcessesHeading"));
    heading->setProperty("role", QStringLiteral("processHeading"));
    heading->setToolTip(tip);
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);

    auto *rows = new QGridLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(pagekit::kRowSpacing);
    rows->setVerticalSpacing(kRowGap);
    rows->setColumnStretch(0, 1);
    note = new QLabel(this);
    note->setObjectName(QStringLiteral("processNote"));
    note->setProperty("role", QStringLiteral("processNote"));
    note->setTextFormat(Qt::PlainText);
    rows->addWidget(note, 0, 0, 1, 2);
    for (int i = 0; i < ProcessRanking::kListed; ++i) {
        auto *name = new StatusLine(QStringLiteral("Процесс %1").arg(i + 1), this);
        name->setObjectName(QStringLiteral("processName"));
        name->setProperty("role", QStringLiteral("processRow"));
        auto *value = new QLabel(this);
        value->setObjectName(QStringLiteral("processValue"));
        value->setProperty("role", QStringLiteral("processRow"));
        value->setTextFormat(Qt::PlainText);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->addWidget(name, i, 0);
        rows->addWidget(value, i, 1);
        names.append(name);
        values.append(value);
    }
    layout->addLayout(rows);
    // Rows that are not shown leave their room empty: the page does not jump.
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    display({{}, ProcessRanking::measuringNote()});
}

int TopProcessList::heightFor(int rows) const
{
    const int line = names.first()->minimumSizeHint().height();
    return heading->sizeHint().height() + rows * (line + kRowGap);
}

// Every row, whether or not it holds anything now, so the page does not jump;
// and some more, since a page short of room takes about as much from each
// of its shrinkable parts: so the history graph above gives up its share
// first, and at 820 × 580 the list keeps all its rows.
QSize TopProcessList::sizeHint() const
{
    return {400, heightFor(ProcessRanking::kListed) + 60};
}

// The window at its least size fits a low screen: there the list may have
// no room at all.
QSize TopProcessList::minimumSizeHint() const
{
    return {names.first()->minimumSizeHint().width() + 60, 0};
}

void TopProcessList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    int rows = ProcessRanking::kListed;
    while (rows > 0 && heightFor(rows) > height())
        --rows;
    if (rows != rowsWithRoom) {
        rowsWithRoom = rows;
        display(shown);
    }
}

void TopProcessList::refresh()
{
    if (!isVisible() || job.isRunning())
        return;
    job.start([this] {
        platform::ProcessSnapshot current = platform::readProcesses();
        job.deliver([this, current = std::move(current)]() mutable { take(std::move(current)); });
    });
}

void TopProcessList::take(platform::ProcessSnapshot current)
{
    if (!isVisible()) {
        previous = {};
        return;
    }
    if (previous.takenAt != 0 && current.takenAt - previous.takenAt < kShortestGap)
        return; // compared with the older reading at the next tick
    display(rank(previous, current));
    previous = std::move(current);
}

void TopProcessList::display(const ProcessRanking::Ranking &ranking)
{
    shown = ranking;
    heading->setVisible(rowsWithRoom > 0);
    note->setText(ranking.note);
    note->setVisible(ranking.rows.isEmpty() && rowsWithRoom > 0);
    for (int i = 0; i < names.size(); ++i) {
        const bool listed = i < ranking.rows.size();
        const ProcessRanking::Row row = listed ? ranking.rows.at(i) : ProcessRanking::Row{};
        names[i]->setFullText(row.name, listed ? QStringLiteral("%1 (PID %2)").arg(row.name).arg(row.pid) : QString());
        values[i]->setText(row.value);
        names[i]->setVisible(listed && i < rowsWithRoom);
        values[i]->setVisible(listed && i < rowsWithRoom);
    }
}

void TopProcessList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // At once, not at the page's next tick: the memory list shows now, and
    // the processor list has its first reading to compare with.
    refresh();
}

void TopProcessList::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    previous = {};
    display({{}, ProcessRanking::measuringNote()});
}
