#include "NetworkPage.h"

#include "BarValue.h"
#include "HostCompleter.h"
#include "HostHistory.h"
#include "HostInput.h"
#include "PageFrame.h"
#include "PingSummary.h"
#include "ProgramCommand.h"
#include "ProgramLifetime.h"
#include "ProgramOutputText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kRequests = 10;

QString errorHtml(const QString &text)
{
    return QStringLiteral("<span style='color:#c62828; font-size:12pt;'>%1</span>")
        .arg(text.toHtmlEscaped());
}

} // namespace

QString NetworkPage::title() const
{
    return QStringLiteral("Проверка сайта");
}

NetworkPage::NetworkPage(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, QStringLiteral("Проверка доступности сайта"), 16,
        QStringLiteral("Введите IP-адрес или доменное имя сайта. Будет отправлено 10 ping-запросов, "
                       "результат появится ниже."));

    addressEdit = new QLineEdit(this);
    addressEdit->setAccessibleName(QStringLiteral("Адрес сайта"));
    addressEdit->setAccessibleDescription(QStringLiteral("IP-адрес или доменное имя для проверки доступности"));
    addressEdit->setObjectName(QStringLiteral("addressEdit"));
    addressEdit->setPlaceholderText(QStringLiteral("Введите IP или домен"));
    addressEdit->setClearButtonEnabled(true);
    QPalette palette = addressEdit->palette();
    palette.setBrush(QPalette::All, QPalette::PlaceholderText, QBrush(QColor(QStringLiteral("#9aa0a6"))));
    addressEdit->setPalette(palette);
    completeHosts(addressEdit);
    layout->addWidget(addressEdit);

    checkButton = new QPushButton(QStringLiteral("Проверить"), this);
    checkButton->setAccessibleDescription(QStringLiteral("Отправить 10 ping-запросов и показать итог"));
    checkButton->setObjectName(QStringLiteral("primaryButton"));
    layout->addWidget(checkButton, 0, Qt::AlignLeft);

    resultLabel = new QLabel(QStringLiteral("Здесь будет показан результат."), this);
    resultLabel->setAccessibleName(QStringLiteral("Результат проверки"));
    resultLabel->setObjectName(QStringLiteral("resultLabel"));
    resultLabel->setTextFormat(Qt::RichText);
    resultLabel->setWordWrap(true);
    // Wrapped to the page's width; a long unbroken text never widens the page.
    resultLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(resultLabel, 1);

    // Below the result: how many requests `ping` has reported on, and how many
    // were answered, while it runs and after.
    progressPanel = new QWidget(this);
    progressPanel->setObjectName(QStringLiteral("pingProgressPanel"));
    auto *progressRow = new QHBoxLayout(progressPanel);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(10);
    progressBar = new QProgressBar(progressPanel);
    progressBar->setObjectName(QStringLiteral("pingProgress"));
    progressBar->setAccessibleName(QStringLiteral("Ход проверки"));
    progressBar->setRange(0, kRequests);
    progressBar->setTextVisible(false);
    progressBar->setFixedHeight(6);
    progressBar->setProperty("role", QStringLiteral("thinProgress"));
    progressRow->addWidget(progressBar, 1);
    progressCaption = new QLabel(progressPanel);
    progressCaption->setObjectName(QStringLiteral("pingProgressCaption"));
    progressCaption->setAccessibleName(QStringLiteral("Ответов и запросов"));
    progressCaption->setProperty("role", QStringLiteral("hint"));
    progressRow->addWidget(progressCaption);
    progressPanel->setVisible(false);
    layout->addWidget(progressPanel);

    connect(checkButton, &QPushButton::clicked, this, &NetworkPage::onCheckClicked);
    process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process, &QProcess::readyReadStandardOutput, this, &NetworkPage::onPingOutput);
    connect(&process, &QProcess::finished, this, &NetworkPage::onPingFinished);
    connect(&process, &QProcess::errorOccurred, this, &NetworkPage::onProcessError);
    connect(&webProbe, &WebProbe::finished, this, &NetworkPage::onWebFinished);
}

// A `ping` still running when the window closes ends with the page.
NetworkPage::~NetworkPage()
{
    endProgram(process);
}

void NetworkPage::setBusy(bool busy)
{
    addressEdit->setEnabled(!busy);
    checkButton->setEnabled(!busy);
}

void NetworkPage::showProgress(const PingProgress &progress)
{
    setBarValue(progressBar, qBound(0, progress.requests, kRequests));
    // Replies are counted against the requests sent, not those reported so far.
    const QString text = QStringLiteral("Ответов: %1 из %2").arg(progress.replies).arg(kRequests);
    progressCaption->setText(text);
    progressBar->setAccessibleDescription(text);
}

void NetworkPage::onCheckClicked()
{
    if (process.state() != QProcess::NotRunning || webProbe.isRunning())
        return;

    const QString host = addressEdit->text().trimmed();
    switch (checkHost(host, HostUse::ProgramArgument)) {
    case HostCheck::Empty:
        resultLabel->setText(errorHtml(QStringLiteral("Введите IP-адрес или домен.")));
        return;
    case HostCheck::Invalid:
        resultLabel->setText(errorHtml(QStringLiteral("Некорректный адрес.")));
        return;
    case HostCheck::Ok:
        break;
    }

    HostHistory::remember(host);
    setBusy(true);
    resultLabel->setText(QStringLiteral("⏳ Проверка... выполняется 10 ping-запросов"));
    output.clear();
    progressReader = PingProgressReader();
    showProgress(progressReader.progress());
    progressPanel->setVisible(true);

    pingVerdictHtml.clear();
    webProbe.start(host);
    const ProgramCommand ping = pingCommand(host);
    process.setProcessEnvironment(ping.processEnvironment());
    // Started by name when not found on the path, so that the start fails the
    // usual way. A start failure may be reported from inside start();
    // onProcessError then ends the check before this function returns.
    process.start(ping.program.isEmpty() ? QStringLiteral("ping") : ping.program, ping.arguments,
                  QIODevice::ReadWrite);
}

void NetworkPage::onProcessError(QProcess::ProcessError error)
{
    processFailed = true;
    // No finished() follows a failed start, so the check ends here.
    if (error == QProcess::FailedToStart) {
        processFailed = false;
        webProbe.stop();
        setBusy(false);
        progressPanel->setVisible(false);
        resultLabel->setText(errorHtml(QStringLiteral("Не удалось выполнить ping.")));
    }
}

void NetworkPage::onPingOutput()
{
    const QByteArray bytes = process.readAllStandardOutput();
    output += bytes;
    progressReader.feed(programOutputText(bytes));
    showProgress(progressReader.progress());
}

// Only the output decides the verdict: `ping` exits non-zero for partial loss too.
void NetworkPage::onPingFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    onPingOutput();
    const QString out = programOutputText(std::exchange(output, QByteArray()));
    if (processFailed) {
        processFailed = false;
        webProbe.stop();
        setBusy(false);
        resultLabel->setText(errorHtml(QStringLiteral("Не удалось выполнить ping.")));
        return;
    }
    const PingSummary summary = parsePingOutput(out);
    // Requests lost at the end print nothing on Linux: the summary has the last word.
    if (summary.parsed)
        showProgress({summary.sent, summary.received});
    const PingReport report = describePing(summary);
    pingAnswered = report.available;
    pingVerdictHtml = pingReportHtml(report);
    if (!report.available)
        pingVerdictHtml += pingReasonHtml(pingFailureReason(out, exitStatus == QProcess::NormalExit ? exitCode : -1));
    showVerdictWhenComplete();
}

void NetworkPage::onWebFinished(const WebAnswer &answer)
{
    webAnswer = answer;
    showVerdictWhenComplete();
}

void NetworkPage::showVerdictWhenComplete()
{
    if (pingVerdictHtml.isEmpty() || webProbe.isRunning())
        return;
    resultLabel->setText(std::exchange(pingVerdictHtml, QString()) + webAnswerHtml(webAnswer, pingAnswered));
    setBusy(false);
}
