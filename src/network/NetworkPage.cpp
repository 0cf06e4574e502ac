#include "NetworkPage.h"

#include "HostInput.h"
#include "PageFrame.h"
#include "PingSummary.h"
#include "ProgramCommand.h"
#include "ProgramLifetime.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString errorHtml(const QString &text)
{
    return QStringLiteral("<span style='color:#c62828; font-size:12pt;'>%1</span>")
        .arg(text.toHtmlEscaped());
}

} // namespace

NetworkPage::NetworkPage(QWidget *parent)
    : Page(QStringLiteral("Проверка сайта"), QStringLiteral("Проверка доступности сайта"), parent)
{
    QVBoxLayout *layout = createPageFrame(
        this, 16,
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
    resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(resultLabel, 1);

    connect(checkButton, &QPushButton::clicked, this, &NetworkPage::onCheckClicked);
    process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process, &QProcess::finished, this, &NetworkPage::onPingFinished);
    connect(&process, &QProcess::errorOccurred, this, &NetworkPage::onProcessError);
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

void NetworkPage::onCheckClicked()
{
    if (process.state() != QProcess::NotRunning)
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

    setBusy(true);
    resultLabel->setText(QStringLiteral("⏳ Проверка... выполняется 10 ping-запросов"));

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
        setBusy(false);
        resultLabel->setText(errorHtml(QStringLiteral("Не удалось выполнить ping.")));
    }
}

// Only the output decides the verdict: `ping` exits non-zero for partial loss too.
void NetworkPage::onPingFinished(int, QProcess::ExitStatus)
{
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    setBusy(false);
    if (processFailed) {
        processFailed = false;
        resultLabel->setText(errorHtml(QStringLiteral("Не удалось выполнить ping.")));
        return;
    }
    resultLabel->setText(pingReportHtml(describePing(parsePingOutput(out))));
}
