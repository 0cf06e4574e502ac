#include "DnsPage.h"

#include "DnsNames.h"
#include "HostCompleter.h"
#include "HostHistory.h"
#include "PageFrame.h"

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

QString typeLabel(QDnsLookup::Type type)
{
    switch (type) {
    case QDnsLookup::A: return QStringLiteral("A");
    case QDnsLookup::AAAA: return QStringLiteral("AAAA");
    case QDnsLookup::MX: return QStringLiteral("MX");
    case QDnsLookup::TXT: return QStringLiteral("TXT");
    case QDnsLookup::CNAME: return QStringLiteral("CNAME");
    case QDnsLookup::NS: return QStringLiteral("NS");
    case QDnsLookup::SRV: return QStringLiteral("SRV");
    case QDnsLookup::PTR: return QStringLiteral("PTR");
    default: return QStringLiteral("?");
    }
}

} // namespace

DnsPage::DnsPage(QWidget *parent)
    : Page(QStringLiteral("DNS"), QStringLiteral("DNS-запросы"), parent)
{
    QVBoxLayout *root = createPageFrame(
        this, 16, QStringLiteral("Запрос DNS-записей для домена через системный резолвер."));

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
        typeBox->addItem(typeLabel(type));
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

    connect(queryButton, &QPushButton::clicked, this, &DnsPage::onQuery);
    connect(domainEdit, &QLineEdit::returnPressed, this, &DnsPage::onQuery);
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

    // Superseded: its result is never shown. One still waiting to start is
    // dropped; a running one is kept until it reports, which is when its
    // resolver thread is free again (see LookupGate), and then let go.
    if (QDnsLookup *superseded = std::exchange(dnsLookup, nullptr)) {
        disconnect(superseded, &QDnsLookup::finished, this, &DnsPage::onFinished);
        if (dnsLookupStarted)
            connect(superseded, &QDnsLookup::finished, this, &DnsPage::onSupersededFinished);
        else
            superseded->deleteLater();
    }
    HostHistory::remember(domain);

    const QDnsLookup::Type type = currentType();
    // A pointer query of an address asks for the address's reverse name.
    reverseName = type == QDnsLookup::PTR ? reverseLookupName(domain) : QString();
    dnsLookup = new QDnsLookup(type, reverseName.isEmpty() ? domain : reverseName, this);
    connect(dnsLookup, &QDnsLookup::finished, this, &DnsPage::onFinished);
    queryButton->setEnabled(false);
    outputEdit->clear();
    append(QStringLiteral("Запрос %1 %2 ...").arg(typeLabel(type), domain));
    dnsLookupStarted = gate.ask();
    if (dnsLookupStarted)
        dnsLookup->lookup();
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
    const QDnsLookup::Type type = dnsLookup->type();
    switch (type) {
    case QDnsLookup::A:
    case QDnsLookup::AAAA:
        for (const QDnsHostAddressRecord &record : dnsLookup->hostAddressRecords())
            append(QStringLiteral("%1  %2").arg(typeLabel(type), record.value().toString()));
        break;
    case QDnsLookup::MX:
        for (const QDnsMailExchangeRecord &record : dnsLookup->mailExchangeRecords())
            append(QStringLiteral("MX  %1  приоритет %2")
                       .arg(record.exchange(), QString::number(record.preference())));
        break;
    case QDnsLookup::TXT:
        // The strings of one record stay separate lines; bad UTF-8 shows as U+FFFD.
        for (const QDnsTextRecord &record : dnsLookup->textRecords())
            for (const QByteArray &value : record.values())
                append(QStringLiteral("TXT  %1").arg(QString::fromUtf8(value)));
        break;
    case QDnsLookup::CNAME:
        for (const QDnsDomainNameRecord &record : dnsLookup->canonicalNameRecords())
            append(QStringLiteral("CNAME  %1").arg(record.value()));
        break;
    case QDnsLookup::NS:
        for (const QDnsDomainNameRecord &record : dnsLookup->nameServerRecords())
            append(QStringLiteral("NS  %1").arg(record.value()));
        break;
    case QDnsLookup::SRV:
        for (const QDnsServiceRecord &record : dnsLookup->serviceRecords())
            append(QStringLiteral("SRV  %1:%2  приоритет %3, вес %4")
                       .arg(record.target(), QString::number(record.port()),
                            QString::number(record.priority()),
                            QString::number(record.weight())));
        break;
    case QDnsLookup::PTR:
        for (const QDnsDomainNameRecord &record : dnsLookup->pointerRecords())
            append(QStringLiteral("PTR  %1").arg(record.value()));
        break;
    default:
        append(QStringLiteral("Записей нет."));
        break;
    }
}
