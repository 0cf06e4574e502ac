#include "CommandPage.h"

#include "HostCompleter.h"
#include "HostProgramRun.h"
#include "PageFrame.h"
#include "PageKit.h"
#include "ProgramCommand.h"
#include "ProgramOutputText.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The longest paragraph the output area is given. A program that prints
// without line breaks would otherwise make one paragraph of all it printed,
// laid out again and again as it grows.
constexpr qsizetype kParagraphChars = 16384;
// The lines the output area keeps; older ones scroll off for good.
constexpr int kOutputLines = 2000;
// The most lines one append adds: a couple of milliseconds' work, so that a
// fast program's output is shown within the budget below.
constexpr qsizetype kLinesPerAppend = 100;
// The longest stretch without a blank that is wrapped at word boundaries.
// Wrapping a longer one that way costs time in the square of its length, so a
// run that prints one breaks its lines anywhere from then on.
constexpr qsizetype kWordWrapChars = 2048;
// Lines wrap between words; a word longer than the area is still broken where
// the line ends.
constexpr QTextOption::WrapMode kWordWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
// How long one event-loop pass spends adding output before the window gets
// its turn again: a fast program's output is shown over several passes.
constexpr qint64 kShowBudgetMs = 8;

} // namespace

QString CommandPage::title() const
{
    return titleText;
}

ProgramCommand CommandPage::command(const QString &host) const
{
    ProgramCommand command;
    command.program = program();
    command.arguments = arguments(host);
    command.environment = environment();
    command.name = QFileInfo(command.program).completeBaseName();
    return command;
}

QVBoxLayout *CommandPage::frameLayout() const
{
    return qobject_cast<QVBoxLayout *>(layout());
}

CommandPage::CommandPage(const QString &title, const QString &description,
                         const QString &placeholder, QWidget *parent)
    : Page(parent)
    , titleText(title)
    , pending(kOutputLines, kLinesPerAppend)
{
    QVBoxLayout *layout = createPageFrame(this, title, 16, description);

    auto *row = pagekit::row();
    layout->addLayout(row);

    inputEdit = new QLineEdit(this);
    inputEdit->setAccessibleName(QStringLiteral("Адрес"));
    inputEdit->setAccessibleDescription(QStringLiteral("IP-адрес или доменное имя"));
    inputEdit->setObjectName(QStringLiteral("input"));
    inputEdit->setPlaceholderText(placeholder);
    completeHosts(inputEdit);
    row->addWidget(inputEdit, 1);

    runButton = new QPushButton(QStringLiteral("Запустить"), this);
    runButton->setAccessibleDescription(QStringLiteral("Запустить программу для указанного адреса"));
    runButton->setObjectName(QStringLiteral("primaryButton"));
    row->addWidget(runButton, 0);

    stopButton = new QPushButton(QStringLiteral("Остановить"), this);
    stopButton->setAccessibleDescription(QStringLiteral("Остановить запущенную программу"));
    stopButton->setObjectName(QStringLiteral("secondaryButton"));
    stopButton->setEnabled(false);
    row->addWidget(stopButton, 0);

    outputEdit = new QPlainTextEdit(this);
    outputEdit->setAccessibleName(QStringLiteral("Вывод программы"));
    outputEdit->setObjectName(QStringLiteral("output"));
    outputEdit->setReadOnly(true);
    outputEdit->document()->setMaximumBlockCount(kOutputLines);
    outputEdit->setWordWrapMode(kWordWrap);
    layout->addWidget(outputEdit, 1);

    pendingTimer = new QTimer(this);
    pendingTimer->setSingleShot(true);
    pendingTimer->setInterval(0);
    connect(pendingTimer, &QTimer::timeout, this, &CommandPage::showPending);

    connect(runButton, &QPushButton::clicked, this, &CommandPage::onRun);
    connect(stopButton, &QPushButton::clicked, this, &CommandPage::onStop);
    // The program ends with the page, a run still going when the window closes included.
    run = new HostProgramRun([this](const QString &host) { return command(host); }, MissingProgram::Refuse, this);
    connect(run, &HostProgramRun::starting, this, &CommandPage::onStarting);
    connect(run, &HostProgramRun::output, this, &CommandPage::onOutput);
    connect(run, &HostProgramRun::finished, this, &CommandPage::onFinished);
    connect(run, &HostProgramRun::failed, this, &CommandPage::onError);
}

// Output keeps its order: while some waits to be shown, later text waits behind
// it. Lines the area would drop at once are never laid out.
void CommandPage::appendOutput(const QString &text)
{
    if (pending.isEmpty() && text.size() <= kParagraphChars && outputLineCount(text) <= kLinesPerAppend) {
        showParagraph(text);
        outputEdit->moveCursor(QTextCursor::End, QTextCursor::MoveAnchor);
        return;
    }
    pending.append(outputParagraphs(text, kParagraphChars));
    // Shown on a pass of its own, not on top of the work that brought it.
    if (!pendingTimer->isActive())
        pendingTimer->start();
}

void CommandPage::showPending()
{
    QElapsedTimer spent;
    spent.start();
    while (!pending.isEmpty() && spent.elapsed() < kShowBudgetMs)
        showParagraph(pending.takeFirst());
    outputEdit->moveCursor(QTextCursor::End, QTextCursor::MoveAnchor);
    if (!pending.isEmpty()) {
        pendingTimer->start();
    } else if (readyWhenShown) {
        readyWhenShown = false;
        setBusy(false);
    }
}

void CommandPage::showParagraph(const QString &text)
{
    if (outputEdit->wordWrapMode() != QTextOption::WrapAnywhere && hasUnbrokenRun(text, kWordWrapChars))
        outputEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    outputEdit->appendPlainText(text);
}

// While a run goes on the keyboard focus waits on "Остановить", so that it
// neither falls to the navigation when the input is disabled nor stays there.
void CommandPage::setBusy(bool busy)
{
    if (busy) {
        QWidget *focus = window()->focusWidget();
        focusBack = focus == inputEdit || focus == runButton;
        stopButton->setEnabled(true);
        if (focusBack)
            stopButton->setFocus(Qt::OtherFocusReason);
        inputEdit->setEnabled(false);
        runButton->setEnabled(false);
        return;
    }
    inputEdit->setEnabled(true);
    runButton->setEnabled(true);
    stopButton->setEnabled(false);
    // Only if nothing else took the focus since Stop gave it up.
    if (focusBack && !window()->focusWidget())
        inputEdit->setFocus(Qt::OtherFocusReason);
    focusBack = false;
}

void CommandPage::showMessage(const QString &text)
{
    appendOutput(text);
    messageShown(text);
}

void CommandPage::onRun()
{
    switch (run->start(inputEdit->text())) {
    case HostRunStart::EmptyHost:
        showMessage(QStringLiteral("⚠ Укажите адрес."));
        return;
    case HostRunStart::InvalidHost:
        showMessage(QStringLiteral("⚠ Некорректный адрес."));
        return;
    case HostRunStart::ProgramMissing:
        showMessage(QStringLiteral("⚠ Исполняемый файл не найден."));
        return;
    case HostRunStart::Started:
        return;
    }
}

void CommandPage::onStarting(const QString &, const ProgramCommand &command)
{
    pending.clear();
    pendingTimer->stop();
    outputEdit->clear();
    outputEdit->setWordWrapMode(kWordWrap);
    setBusy(true);
    // One pass, so a '%' in the path or the arguments stays as it is.
    appendOutput(QStringLiteral("$ %1 %2").arg(command.program, command.arguments.join(QLatin1Char(' '))));
    runOpen = true;
    runStarted();
}

void CommandPage::endRun()
{
    if (!runOpen)
        return;
    runOpen = false;
    runEnded();
}

void CommandPage::onStop()
{
    run->stop();
}

// Each delivery is decoded and shown on its own, as it falls.
void CommandPage::onOutput(const QString &text)
{
    outputArrived(text);
    appendOutput(text);
}

// A stopped program's code is that of the signal that ended it (or whatever
// it chose on its way out), which tells the person nothing they did not do.
void CommandPage::onFinished(int exitCode, QProcess::ExitStatus)
{
    endRun();
    if (run->stopRequested())
        appendOutput(QStringLiteral("\n— Остановлено пользователем —"));
    else
        appendOutput(QStringLiteral("\n— Завершено (код %1) —").arg(exitCode));
    readyOnceShown();
}

// The program has ended: nothing left to stop, but a new run waits until all
// it printed is on screen.
void CommandPage::readyOnceShown()
{
    // The focus leaves Stop for no other control on its way back to the input.
    if (focusBack) {
        QWidget *focus = window()->focusWidget();
        if (focus == stopButton)
            stopButton->clearFocus();
        else if (focus)
            focusBack = false;
    }
    stopButton->setEnabled(false);
    if (pending.isEmpty())
        setBusy(false);
    else
        readyWhenShown = true;
}

void CommandPage::onError(QProcess::ProcessError error)
{
    if (!run->isRunning()) {
        // No finished() follows a failed start.
        if (error == QProcess::FailedToStart)
            endRun();
        readyOnceShown();
    }
    // A program ended by Stop did not crash.
    if (error == QProcess::Crashed && run->stopRequested())
        return;
    showMessage(QStringLiteral("⚠ %1").arg(run->errorString()));
}
