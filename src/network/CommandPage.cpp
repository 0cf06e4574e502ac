#include "CommandPage.h"

#include "endProgram.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CommandPage::CommandPage(const QString &title, const QString &description,
                         const QString &placeholder, QWidget *parent)
    : Page(parent)
    , titleText(title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(16);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    layout->addWidget(heading);

    auto *descriptionLabel = new QLabel(description, this);
    descriptionLabel->setObjectName(QStringLiteral("description"));
    descriptionLabel->setWordWrap(true);
    layout->addWidget(descriptionLabel);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    layout->addLayout(row);

    inputEdit = new QLineEdit(this);
    inputEdit->setObjectName(QStringLiteral("input"));
    inputEdit->setPlaceholderText(placeholder);
    row->addWidget(inputEdit, 1);

    runButton = new QPushButton(QStringLiteral("Запустить"), this);
    runButton->setObjectName(QStringLiteral("primaryButton"));
    row->addWidget(runButton, 0);

    outputEdit = new QPlainTextEdit(this);
    outputEdit->setObjectName(QStringLiteral("output"));
    outputEdit->setReadOnly(true);
    outputEdit->document()->setMaximumBlockCount(2000);
    layout->addWidget(outputEdit, 1);

    connect(runButton, &QPushButton::clicked, this, &CommandPage::onRun);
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

QString CommandPage::title() const
{
    return titleText;
}

void CommandPage::appendOutput(const QString &text)
{
    outputEdit->appendPlainText(text);
    outputEdit->moveCursor(QTextCursor::End, QTextCursor::MoveAnchor);
}

void CommandPage::setBusy(bool busy)
{
    inputEdit->setEnabled(!busy);
    runButton->setEnabled(!busy);
}

void CommandPage::onRun()
{
    if (process.state() != QProcess::NotRunning)
        return;

    const QString host = inputEdit->text().trimmed();
    if (host.isEmpty()) {
        appendOutput(QStringLiteral("⚠ Укажите адрес."));
        return;
    }
    // The program would read such a host as one of its options; a NUL
    // character would cut the host short on its way into the argument list.
    if (host.startsWith(QLatin1Char('-')) || host.contains(QChar(0))) {
        appendOutput(QStringLiteral("⚠ Некорректный адрес."));
        return;
    }
    const QString prog = program();
    if (prog.isEmpty()) {
        appendOutput(QStringLiteral("⚠ Исполняемый файл не найден."));
        return;
    }

    outputEdit->clear();
    setBusy(true);
    // One pass, so a '%' in the path or the arguments stays as it is.
    appendOutput(QStringLiteral("$ %1 %2").arg(prog, arguments(host).join(QLatin1Char(' '))));
    process.start(prog, arguments(host), QIODevice::ReadWrite);
}

// Each delivery is decoded and shown on its own, as it falls.
void CommandPage::onReadyRead()
{
    appendOutput(QString::fromLocal8Bit(process.readAllStandardOutput()));
}

void CommandPage::onFinished(int exitCode, QProcess::ExitStatus)
{
    setBusy(false);
    appendOutput(QStringLiteral("\n— Завершено (код %1) —").arg(exitCode));
}

void CommandPage::onError(QProcess::ProcessError)
{
    if (process.state() == QProcess::NotRunning)
        setBusy(false);
    appendOutput(QStringLiteral("⚠ %1").arg(process.errorString()));
}
