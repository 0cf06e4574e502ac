#include "NetworkPage.h"
#include "Colours.h"

#include "BarValue.h"
#include "HostCompleter.h"
#include "HostInput.h"
#include "HostProgramRun.h"
#include "PageFrame.h"
#include "PageKit.h"
#include "PingSummary.h"
#include "ProgramCommand.h"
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
    return QStringLiteral("<span style='color:" ZELVARIX_COLOUR_ERROR "; font-size:12pt;'>%1</span>")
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
    palette.setBrush(QPalette::All, QPalette::PlaceholderText, QBrush(QColor(QLatin1String(ZELVARIX_COLOUR_PLACEHOLDER))));
    addressEdit->setPalette(palette);
    completeHosts(addressEdit);
    layout->addWidget(addressEdit);

    checkButton = new QPushButton(QStringLiteral("Проверить"), this);
    checkButton->setAccessibleDescription(QStringLiteral("Отправить 10 ping-запросов и показать итог"));
    checkButton->setObjectName(QStringLiteral("primaryButton"));
    layout->addWidget(checkButton, 0, Qt::AlignLeft);

    resultLabel = pagekit::resultLabel(this);
    layout->addWidget(resultLabel, 1);

    // Below the result: how many requests `ping` has reported on, and how many
    // were answered, while it runs and after.
    progressPanel = new QWidget(this);
    progressPanel->setObjectName(QStringLiteral("pingProgressPanel"));
    auto *progressRow = new QHBoxLayout(progressPanel);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(pagekit::kRowSpacing);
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

    // What the result is for, so that it is not read as the answer for a
    // host typed since.
    caption = new ResultCaption(this);
    caption->setObjectName(QStringLiteral("siteResultCaption"));
    layout->addWidget(caption);
    connect(addressEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        caption->setChanged(text.trimmed() != caption->subject());
    });

    connect(checkButton, &QPushButton::clicked, this, &NetworkPage::onCheckClicked);
    // Started by name when not found on the path, so that the start fails the
    // usual way. A `ping` still running when the window closes ends with the page.
    ping = new HostProgramRun([](const QString &host) { return pingCommand(host); }, MissingProgram::StartByName, this);
    connect(ping, &HostProgramRun::starting, this, &NetworkPage::onStarting);
    connect(ping, &HostProgramRun::output, this, &NetworkPage::onPingOutput);
    connect(ping, &HostProgramRun::finished, this, &NetworkPage::onPingFinished);
    connect(ping, &HostProgramRun::failed, this, &NetworkPage::onProcessError);
    connect(&webProbe, &WebProbe::finished, this, &NetworkPage::onWebFinished);
}

void NetworkPage::setBusy(bool busy)
{
    if (busy)
        focusReturn.leaving(addressEdit, {addressEdit, checkButton});
    addressEdit->setEnabled(!busy);
    checkButton->setEnabled(!busy);
    if (busy)
        focusReturn.left();
    else
        focusReturn.back();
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
    if (ping->isRunning() || webProbe.isRunning())
        return;
    switch (ping->start(addressEdit->text())) {
    case HostRunStart::EmptyHost:
        caption->clear();
        resultLabel->setText(errorHtml(QStringLiteral("Введите IP-адрес или домен.")));
        return;
    case HostRunStart::InvalidHost:
        caption->clear();
        resultLabel->setText(errorHtml(hostRefusalText(addressEdit->text())));
        return;
    case HostRunStart::ProgramMissing:
    case HostRunStart::Started:
        return;
    }
}

// Set up before `ping` starts: a failed start is reported from inside the
// start, and onProcessError then ends the check at once.
void NetworkPage::onStarting(const QString &host)
{
    setBusy(true);
    resultLabel->setText(QStringLiteral("⏳ Проверка... выполняется 10 ping-запросов"));
    checkedHost = host;
    caption->clear();
    output.clear();
    progressReader = PingProgressReader();
    showProgress(progressReader.progress());
    progressPanel->setVisible(true);

    pingVerdictHtml.clear();
    webProbe.start(host);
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
        showCaption();
    }
}

void NetworkPage::onPingOutput(const QString &text, const QByteArray &bytes)
{
    output += bytes;
    progressReader.feed(text);
    showProgress(progressReader.progress());
}

// Only the output decides the verdict: `ping` exits non-zero for partial loss too.
void NetworkPage::onPingFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    const QString out = programOutputText(std::exchange(output, QByteArray()));
    if (processFailed) {
        processFailed = false;
        webProbe.stop();
        setBusy(false);
        resultLabel->setText(errorHtml(QStringLiteral("Не удалось выполнить ping.")));
        showCaption();
        return;
    }
    const PingSummary summary = parsePingOutput(out);
    // Requests lost at the end print nothing on Linux: the summary has the last word.
    if (summary.parsed)
        showProgress({summary.sent, summary.received});
    const PingReport report = describePing(summary);
    pingAnswered = report.available;
    pingVerdictHtml = pingReportHtml(report);
    pingReason.clear();
    if (!report.available)
        pingReason = pingReasonHtml(pingFailureReason(out, exitStatus == QProcess::NormalExit ? exitCode : -1));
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
    resultLabel->setText(siteCheckHtml(std::exchange(pingVerdictHtml, QString()), pingReason, webAnswer, pingAnswered));
    setBusy(false);
    showCaption();
}

void NetworkPage::showCaption()
{
    caption->showFor(checkedHost);
    caption->setChanged(addressEdit->text().trimmed() != checkedHost);
}
