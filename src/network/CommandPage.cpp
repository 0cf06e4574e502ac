#include "CommandPage.h"

#include "HostCompleter.h"
#include "HostHistory.h"
#include "HostInput.h"
#include "PageFrame.h"
#include "ProgramCommand.h"
#include "ProgramLifetime.h"
#include "ProgramOutputText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// What one layout pass of the output area takes at most. A program that
// prints without line breaks would otherwise make one paragraph of all it
// printed, laid out again and again as it grows.
constexpr qsizetype kPieceChars = 16384;

} // namespace

CommandPage::CommandPage(const QString &title, const QString &description,
                         const QString &placeholder, QWidget *parent)
    : Page(title, parent)
{
    QVBoxLayout *layout = createPageFrame(this, 16, description);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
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
    outputEdit->document()->setMaximumBlockCount(2000);
    // Output without blanks is broken where the line ends, in linear time.
    outputEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    layout->addWidget(outputEdit, 1);

    connect(runButton, &QPushButton::clicked, this, &CommandPage::onRun);
    connect(stopButton, &QPushButton::clicked, this, &CommandPage::onStop);
    stopper = new ProgramStopper(process, this);
    process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process, &QProcess::readyReadStandardOutput, this, &CommandPage::onReadyRead);
    connect(&process, &QProcess::finished, this, &CommandPage::onFinished);
    connect(&process, &QProcess::errorOccurred, this, &CommandPage::onError);
}

// A program still running when the window closes ends with its page.
CommandPage::~CommandPage()
{
    endProgram(process);
}

void CommandPage::appendOutput(const QString &text)
{
    if (text.size() <= kPieceChars) {
        outputEdit->appendPlainText(text);
    } else {
        for (const QString &piece : outputPieces(text, kPieceChars))
            outputEdit->appendPlainText(piece);
    }
    outputEdit->moveCursor(QTextCursor::End, QTextCursor::MoveAnchor);
}

void CommandPage::setBusy(bool busy)
{
    inputEdit->setEnabled(!busy);
    runButton->setEnabled(!busy);
    stopButton->setEnabled(busy);
}

void CommandPage::onRun()
{
    if (process.state() != QProcess::NotRunning)
        return;

    const QString host = inputEdit->text().trimmed();
    switch (checkHost(host, HostUse::ProgramArgument)) {
    case HostCheck::Empty:
        appendOutput(QStringLiteral("⚠ Укажите адрес."));
        return;
    case HostCheck::Invalid:
        appendOutput(QStringLiteral("⚠ Некорректный адрес."));
        return;
    case HostCheck::Ok:
        break;
    }
    const ProgramCommand run = command(host);
    if (run.program.isEmpty()) {
        appendOutput(QStringLiteral("⚠ Исполняемый файл не найден."));
        return;
    }

    HostHistory::remember(host);
    outputEdit->clear();
    setBusy(true);
    // One pass, so a '%' in the path or the arguments stays as it is.
    appendOutput(QStringLiteral("$ %1 %2").arg(run.program, run.arguments.join(QLatin1Char(' '))));
    process.setProcessEnvironment(run.processEnvironment());
    process.start(run.program, run.arguments, QIODevice::ReadWrite);
}

void CommandPage::onStop()
{
    stopper->stop();
}

// Each delivery is decoded and shown on its own, as it falls.
void CommandPage::onReadyRead()
{
    appendOutput(programOutputText(process.readAllStandardOutput()));
}

void CommandPage::onFinished(int exitCode, QProcess::ExitStatus)
{
    setBusy(false);
    appendOutput(QStringLiteral("\n— Завершено (код %1) —").arg(exitCode));
}

void CommandPage::onError(QProcess::ProcessError error)
{
    if (process.state() == QProcess::NotRunning)
        setBusy(false);
    // A program ended by Stop did not crash; its finish line tells the code.
    if (error == QProcess::Crashed && stopper->stopRequested())
        return;
    appendOutput(QStringLiteral("⚠ %1").arg(process.errorString()));
}
