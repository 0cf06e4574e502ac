#include "NetworkPage.h"

#include "PingSummary.h"
#include "PlatformCommands.h"
#include "endProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProcessEnvironment>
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
    : Page(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(16);

    auto *heading = new QLabel(QStringLiteral("Проверка доступности сайта"), this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    layout->addWidget(heading);

    auto *description = new QLabel(
        QStringLiteral("Введите IP-адрес или доменное имя сайта. Будет отправлено 10 ping-запросов, "
                       "результат появится ниже."),
        this);
    description->setObjectName(QStringLiteral("description"));
    description->setWordWrap(true);
    layout->addWidget(description);

    addressEdit = new QLineEdit(this);
    addressEdit->setObjectName(QStringLiteral("addressEdit"));
    addressEdit->setPlaceholderText(QStringLiteral("Введите IP или домен"));
    addressEdit->setClearButtonEnabled(true);
    QPalette palette = addressEdit->palette();
    palette.setBrush(QPalette::All, QPalette::PlaceholderText, QBrush(QColor(QStringLiteral("#9aa0a6"))));
    addressEdit->setPalette(palette);
    layout->addWidget(addressEdit);

    checkButton = new QPushButton(QStringLiteral("Проверить"), this);
    checkButton->setObjectName(QStringLiteral("primaryButton"));
    layout->addWidget(checkButton, 0, Qt::AlignLeft);

    resultLabel = new QLabel(QStringLiteral("Здесь будет показан результат."), this);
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

QString NetworkPage::title() const
{
    return QStringLiteral("Проверка сайта");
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
    if (host.isEmpty()) {
        resultLabel->setText(errorHtml(QStringLiteral("Введите IP-адрес или домен.")));
        return;
    }
    // `ping` would read such a host as one of its options; a NUL character
    // would cut the host short on its way into the argument list.
    if (host.startsWith(QLatin1Char('-')) || host.contains(QChar(0))) {
        resultLabel->setText(errorHtml(QStringLiteral("Некорректный адрес.")));
        return;
    }

    setBusy(true);
    resultLabel->setText(QStringLiteral("⏳ Проверка... выполняется 10 ping-запросов"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : platform::pingEnvironment())
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(env);

    QStringList args;
    for (const std::string &arg : platform::pingArguments(host.toStdString()))
        args << QString::fromStdString(arg);
    // A start failure may be reported from inside start(); onProcessError then
    // ends the check before this function returns.
    process.start(QStringLiteral("ping"), args, QIODevice::ReadWrite);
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
