#include "DnsPage.h"

#include "DnsNames.h"
#include "DnsRecords.h"
#include "HostCompleter.h"
#include "HostHistory.h"
#include "PageFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// Indexed by the item index of the type selector, which carries no item data.
constexpr std::array<QDnsLookup::Type, 8> kTypes = {
    QDnsLookup::A,     QDnsLookup::AAAA, QDnsLookup::MX,  QDnsLookup::TXT,
    QDnsLookup::CNAME, QDnsLookup::NS,   QDnsLookup::SRV, QDnsLookup::PTR,
};

// Asked by the every-type query, in this order.
constexpr std::array<QDnsLookup::Type, 6> kEveryType = {
    QDnsLookup::A, QDnsLookup::AAAA, QDnsLookup::MX, QDnsLookup::TXT, QDnsLookup::NS, QDnsLookup::CNAME,
};

} // namespace

QString DnsPage::title() const
{
    return QStringLiteral("DNS");
}

DnsPage::DnsPage(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *root = createPageFrame(this, QStringLiteral("DNS-запросы"), 16, QStringLiteral("Запрос DNS-записей для домена через системный резолвер."));

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    domainEdit = new QLineEdit(this);
    domainEdit->setAccessibleName(QStringLiteral("Домен"));
    domainEdit->setObjectName(QStringLiteral("input"));
    domainEdit->setPlaceholderText(QStringLiteral("Введите домен"));
    completeHosts(domainEdit);
    row->addWidget(domainEdit, 1);

    typeBox = new QComboBox(this);
    typeBox->setAccessibleName(QStringLiteral("Тип записи"));
    for (QDnsLookup::Type type : kTypes)
        typeBox->addItem(dnsTypeLabel(type));
    row->addWidget(typeBox);

    queryButton = new QPushButton(QStringLiteral("Запросить"), this);
    queryButton->setAccessibleDescription(QStringLiteral("Запросить записи выбранного типа"));
    queryButton->setObjectName(QStringLiteral("primaryButton"));
    row->addWidget(queryButton);
    root->addLayout(row);

    outputEdit = new QPlainTextEdit(this);
    outputEdit->setAccessibleName(QStringLiteral("Ответ DNS"));
    outputEdit->setObjectName(QStringLiteral("output"));
    outputEdit->setReadOnly(true);
    outputEdit->setMaximumBlockCount(2000);
    root->addWidget(outputEdit, 1);

    auto *serverRow = new QHBoxLayout;
    serverRow->setSpacing(10);
    auto *serverLabel = new QLabel(QStringLiteral("Сервер:"), this);
    serverLabel->setProperty("role", QStringLiteral("fieldLabel"));
    serverRow->addWidget(serverLabel);
    serverEdit = new QLineEdit(this);
    serverEdit->setObjectName(QStringLiteral("dnsServerEdit"));
    serverEdit->setProperty("role", QStringLiteral("input"));
    serverEdit->setAccessibleName(QStringLiteral("DNS-сервер"));
    serverEdit->setPlaceholderText(QStringLiteral("системный"));
    serverEdit->setToolTip(QStringLiteral("IPv4- или IPv6-адрес DNS-сервера; пусто — системный резолвер"));
    serverLabel->setBuddy(serverEdit);
    serverRow->addWidget(serverEdit, 1);
    everyTypeBox = new QCheckBox(QStringLiteral("Все типы"), this);
    everyTypeBox->setToolTip(QStringLiteral("Запросить A, AAAA, MX, TXT, NS и CNAME сразу"));
    serverRow->addWidget(everyTypeBox);
    root->addLayout(serverRow);

    connect(queryButton, &QPushButton::clicked, this, &DnsPage::onQuery);
    connect(domainEdit, &QLineEdit::returnPressed, this, &DnsPage::onQuery);
    connect(serverEdit, &QLineEdit::returnPressed, this, &DnsPage::onQuery);
    connect(everyTypeBox, &QCheckBox::toggled, typeBox, &QWidget::setDisabled);
}

QDnsLookup::Type DnsPage::currentType() const
{
    const int last = static_cast<int>(kTypes.size()) - 1;
    const int index = qBound(0, typeBox->currentIndex(), last);
    return kTypes[static_cast<std::size_t>(index)];
}

void DnsPage::append(const QString &line)
{
    outputEdit->appendPlainText(line);
}

void DnsPage::onQuery()
{
    const QString domain = domainEdit->text().trimmed();
    if (domain.isEmpty()) {
        outputEdit->setPlainText(QStringLiteral("⚠ Укажите домен."));
        return;
    }

    const QString serverText = serverEdit->text().trimmed();
    QHostAddress chosen;
    if (!serverText.isEmpty() && !parseServerAddress(serverText, &chosen)) {
        outputEdit->setPlainText(QStringLiteral("⚠ Некорректный адрес DNS-сервера: %1").arg(serverText));
        return;
    }
    server = chosen;

    supersede();
    HostHistory::remember(domain);
    if (everyTypeBox->isChecked()) {
        askEveryType(domain);
        return;
    }

    const QDnsLookup::Type type = currentType();
    // A pointer query of an address asks for the address's reverse name.
    reverseName = type == QDnsLookup::PTR ? reverseLookupName(domain) : QString();
    dnsLookup = newLookup(type, reverseName.isEmpty() ? domain : reverseName);
    connect(dnsLookup, &QDnsLookup::finished, this, &DnsPage::onFinished);
    queryButton->setEnabled(false);
    outputEdit->clear();
    append(QStringLiteral("Запрос %1 %2 ...").arg(dnsTypeLabel(type), domain));
    dnsLookupStarted = gate.ask();
    if (dnsLookupStarted)
        dnsLookup->lookup();
}

// Superseded: its result is never shown. One still waiting to start is
// dropped; a running one is kept until it reports, which is when its resolver
// thread is free again (see LookupGate), and then let go.
void DnsPage::supersede()
{
    if (QDnsLookup *superseded = std::exchange(dnsLookup, nullptr)) {
        disconnect(superseded, &QDnsLookup::finished, this, &DnsPage::onFinished);
        if (dnsLookupStarted)
            connect(superseded, &QDnsLookup::finished, this, &DnsPage::onSupersededFinished);
        else
            superseded->deleteLater();
    }
    // Every-type lookups all run; each goes when it reports.
    for (QDnsLookup *lookup : std::exchange(everyType, {})) {
        disconnect(lookup, nullptr, this, nullptr);
        if (lookup->isFinished())
            lookup->deleteLater();
        else
            connect(lookup, &QDnsLookup::finished, lookup, &QObject::deleteLater);
    }
    everyTypePending = 0;
}

QDnsLookup *DnsPage::newLookup(QDnsLookup::Type type, const QString &name)
{
    auto *lookup = new QDnsLookup(type, name, this);
    if (!server.isNull())
        lookup->setNameserver(server);
    return lookup;
}

void DnsPage::askEveryType(const QString &domain)
{
    queryButton->setEnabled(false);
    outputEdit->clear();
    append(QStringLiteral("Запрос всех типов %1 ...").arg(domain));
    for (QDnsLookup::Type type : kEveryType) {
        QDnsLookup *lookup = newLookup(type, domain);
        connect(lookup, &QDnsLookup::finished, this, &DnsPage::onEveryTypeFinished);
        everyType << lookup;
    }
    everyTypePending = int(everyType.size());
    // Started after all are listed, so an answer reported at once finds them.
    for (QDnsLookup *lookup : everyType)
        lookup->lookup();
}

void DnsPage::onEveryTypeFinished()
{
    auto *lookup = qobject_cast<QDnsLookup *>(sender());
    if (!lookup || !everyType.contains(lookup))
        return;
    disconnect(lookup, &QDnsLookup::finished, this, &DnsPage::onEveryTypeFinished);
    if (--everyTypePending > 0)
        return;
    for (QDnsLookup *done : std::exchange(everyType, {})) {
        append(QStringLiteral("\n%1:").arg(dnsTypeLabel(done->type())));
        // Errors as a single query shows them.
        if (done->error() != QDnsLookup::NoError) {
            append(QStringLiteral("⚠ %1").arg(done->errorString()));
        } else {
            const QStringList lines = dnsRecordLines(*done);
            append(lines.isEmpty() ? QStringLiteral("Записей нет.") : lines.join(QLatin1Char('\n')));
        }
        done->deleteLater();
    }
    append(QStringLiteral("\n— Готово —"));
    queryButton->setEnabled(true);
}

void DnsPage::onSupersededFinished()
{
    auto *superseded = qobject_cast<QDnsLookup *>(sender());
    if (!superseded)
        return;
    // Counted once: a second report of the same lookup changes nothing.
    disconnect(superseded, nullptr, this, nullptr);
    superseded->deleteLater();
    if (gate.finished() && dnsLookup) {
        dnsLookupStarted = true;
        dnsLookup->lookup();
    }
}

void DnsPage::onFinished()
{
    // Only the latest lookup reports; a superseded one leaves the running
    // query's button state and output alone.
    if (sender() != dnsLookup)
        return;

    queryButton->setEnabled(true);
    if (!dnsLookup)
        return;

    // Nothing is held while the latest query runs, so nothing is to start.
    (void)gate.finished();
    dnsLookup->deleteLater();
    if (!reverseName.isEmpty())
        append(QStringLiteral("Обратное имя: %1").arg(reverseName));
    if (dnsLookup->error() != QDnsLookup::NoError) {
        append(QStringLiteral("⚠ %1").arg(dnsLookup->errorString()));
    } else {
        printRecords();
        append(QStringLiteral("\n— Готово —"));
    }
    // Cleared at once, so the next query neither deletes it again nor reads it.
    dnsLookup = nullptr;
}

void DnsPage::printRecords()
{
    for (const QString &line : dnsRecordLines(*dnsLookup))
        append(line);
}
