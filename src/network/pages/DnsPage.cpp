#include "DnsPage.h"

#include "DnsNames.h"
#include "DnsMessage.h"
#include "DnsRecords.h"
#include "DnsWireLookup.h"
#include "HostCompleter.h"
#include "HostHistory.h"
#include "HostInput.h"
#include "PageFrame.h"
#include "PageKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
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
// Then these, which the system's lookup does not ask for.
constexpr std::array<std::pair<quint16, const char *>, 2> kEveryWireType = {{
    {dnswire::kSoa, "SOA"},
    {dnswire::kCaa, "CAA"},
}};

const QString kSystemDescription = QStringLiteral("Запрос DNS-записей для домена через системный резолвер.");

} // namespace

QString DnsPage::title() const
{
    return QStringLiteral("DNS");
}

DnsPage::DnsPage(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *root = createPageFrame(this, QStringLiteral("DNS-запросы"), 16, kSystemDescription);
    descriptionLabel = findChild<QLabel *>(QStringLiteral("description"));

    auto *row = pagekit::row();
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

    // Right under the query row: where the question goes is part of it.
    auto *serverRow = pagekit::row();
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
    everyTypeBox->setToolTip(QStringLiteral("Запросить A, AAAA, MX, TXT, NS, CNAME, SOA и CAA сразу"));
    serverRow->addWidget(everyTypeBox);
    root->addLayout(serverRow);

    outputEdit = new QPlainTextEdit(this);
    outputEdit->setAccessibleName(QStringLiteral("Ответ DNS"));
    outputEdit->setObjectName(QStringLiteral("output"));
    outputEdit->setReadOnly(true);
    outputEdit->setMaximumBlockCount(2000);
    root->addWidget(outputEdit, 1);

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
        const QString problem = dottedFormProblem(serverText);
        outputEdit->setPlainText(problem.isEmpty()
                                     ? QStringLiteral("⚠ Некорректный адрес DNS-сервера: %1").arg(serverText)
                                     : QStringLiteral("⚠ ") + problem);
        return;
    }
    // A pointer query reads an address: one in another form would be asked
    // for another address's name.
    const QString addressProblem = !everyTypeBox->isChecked() && currentType() == QDnsLookup::PTR
        ? dottedFormProblem(domain)
        : QString();
    if (!addressProblem.isEmpty()) {
        outputEdit->setPlainText(QStringLiteral("⚠ ") + addressProblem);
        return;
    }
    server = chosen;
    descriptionLabel->setText(server.isNull()
                                  ? kSystemDescription
                                  : QStringLiteral("Запрос DNS-записей для домена через DNS-сервер %1.")
                                        .arg(server.toString()));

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
    setQuerying(true);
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
        // One that has reported already waits only for its check.
        if (dnsLookupStarted && !superseded->isFinished())
            connect(superseded, &QDnsLookup::finished, this, &DnsPage::onSupersededFinished);
        else
            superseded->deleteLater();
    }
    if (DnsWireLookup *check = std::exchange(answerCheck, nullptr)) {
        disconnect(check, nullptr, this, nullptr);
        check->deleteLater();
    }
    // Every-type lookups all run; each goes when it reports.
    for (QDnsLookup *lookup : std::exchange(everyType, {})) {
        disconnect(lookup, nullptr, this, nullptr);
        if (lookup->isFinished())
            lookup->deleteLater();
        else
            connect(lookup, &QDnsLookup::finished, lookup, &QObject::deleteLater);
    }
    for (DnsWireLookup *lookup : std::exchange(everyWireType, {}) + std::exchange(emptyChecks, {}).values()) {
        disconnect(lookup, nullptr, this, nullptr);
        lookup->deleteLater();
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
    setQuerying(true);
    outputEdit->clear();
    append(QStringLiteral("Запрос всех типов %1 ...").arg(domain));
    everyTypeDomain = domain;
    for (QDnsLookup::Type type : kEveryType) {
        QDnsLookup *lookup = newLookup(type, domain);
        connect(lookup, &QDnsLookup::finished, this, &DnsPage::onEveryTypeFinished);
        everyType << lookup;
    }
    for (const auto &wireType : kEveryWireType) {
        auto *lookup = new DnsWireLookup(wireType.first, domain, server, this);
        connect(lookup, &DnsWireLookup::finished, this, &DnsPage::onEveryTypeFinished);
        everyWireType << lookup;
    }
    everyTypePending = int(everyType.size() + everyWireType.size());
    // Started after all are listed, so an answer reported at once finds them.
    for (QDnsLookup *lookup : everyType)
        lookup->lookup();
    for (DnsWireLookup *lookup : everyWireType)
        lookup->lookup();
}

void DnsPage::onEveryTypeFinished()
{
    QObject *lookup = sender();
    const auto wire = qobject_cast<DnsWireLookup *>(lookup);
    if (!everyType.contains(qobject_cast<QDnsLookup *>(lookup)) && !everyWireType.contains(wire)
        && !emptyChecks.values().contains(wire))
        return;
    // Counted once: a second report of the same lookup changes nothing.
    disconnect(lookup, nullptr, this, nullptr);
    if (--everyTypePending > 0 || askWhetherEmpty())
        return;
    printEveryType();
}

// Starts a direct question for each type Qt's lookup called invalid, once;
// true while any is out.
bool DnsPage::askWhetherEmpty()
{
    // A server that left SOA or CAA unanswered is not asked again.
    if (unansweredWire())
        return false;
    for (QDnsLookup *done : std::as_const(everyType)) {
        if (done->error() != QDnsLookup::InvalidReplyError || emptyChecks.contains(done))
            continue;
        auto *check = new DnsWireLookup(quint16(done->type()), everyTypeDomain, server, this);
        connect(check, &DnsWireLookup::finished, this, &DnsPage::onEveryTypeFinished);
        emptyChecks.insert(done, check);
        ++everyTypePending;
        check->lookup();
    }
    return everyTypePending > 0;
}

const DnsWireLookup *DnsPage::unansweredWire() const
{
    for (const DnsWireLookup *wire : everyWireType) {
        if (wire->isFinished() && wire->serverUnanswered())
            return wire;
    }
    return nullptr;
}

// Qt's lookup calls an answer without records, and no answer at all, an
// invalid reply: `check`, the same question asked directly, tells which. An
// answer without records reads as success (empty here); a server that did
// not answer says so; any other failure reads as the lookup words it.
QString DnsPage::lookupError(const QDnsLookup *lookup, const DnsWireLookup *check)
{
    if (lookup->error() == QDnsLookup::NoError)
        return {};
    if (lookup->error() == QDnsLookup::InvalidReplyError && check && check->isFinished()) {
        if (check->serverUnanswered())
            return check->errorString();
        if (check->answer().outcome == dnswire::Outcome::Answered && check->answer().records == 0)
            return check->errorString();
    }
    return lookup->errorString();
}

void DnsPage::printEveryType()
{
    for (QDnsLookup *done : std::exchange(everyType, {})) {
        append(QStringLiteral("\n%1:").arg(dnsTypeLabel(done->type())));
        // Errors as a single query shows them.
        const DnsWireLookup *check = emptyChecks.value(done);
        const QString error = lookupError(done, check ? check : unansweredWire());
        if (!error.isEmpty()) {
            append(QStringLiteral("⚠ %1").arg(error));
        } else {
            const QStringList lines = dnsRecordLines(*done);
            append(lines.isEmpty() ? QStringLiteral("Записей нет.") : lines.join(QLatin1Char('\n')));
        }
        done->deleteLater();
    }
    for (DnsWireLookup *check : std::exchange(emptyChecks, {}))
        check->deleteLater();
    for (DnsWireLookup *done : std::exchange(everyWireType, {})) {
        const auto label = std::find_if(kEveryWireType.begin(), kEveryWireType.end(),
                                         [done](const auto &t) { return t.first == done->type(); });
        append(QStringLiteral("\n%1:").arg(QLatin1String(label->second)));
        if (!done->errorString().isEmpty()) {
            append(QStringLiteral("⚠ %1").arg(done->errorString()));
        } else {
            const QStringList lines = dnswire::recordLines(done->answer());
            append(lines.isEmpty() ? QStringLiteral("Записей нет.") : lines.join(QLatin1Char('\n')));
        }
        done->deleteLater();
    }
    append(QStringLiteral("\n— Готово —"));
    setQuerying(false);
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
    if (sender() != dnsLookup || !dnsLookup)
        return;

    // Nothing is held while the latest query runs, so nothing is to start.
    (void)gate.finished();
    if (dnsLookup->error() == QDnsLookup::InvalidReplyError) {
        answerCheck = new DnsWireLookup(quint16(dnsLookup->type()), dnsLookup->name(), server, this);
        connect(answerCheck, &DnsWireLookup::finished, this, &DnsPage::onAnswerChecked);
        answerCheck->lookup();
        return;
    }
    showResult();
}

void DnsPage::onAnswerChecked()
{
    if (sender() != answerCheck || !dnsLookup)
        return;
    showResult();
}

// The button is off while a query runs; the focus it held comes back to the
// domain field when the answer is in.
void DnsPage::setQuerying(bool querying)
{
    if (querying)
        focusReturn.leaving(domainEdit, {domainEdit, queryButton});
    queryButton->setEnabled(!querying);
    if (querying)
        focusReturn.left();
    else
        focusReturn.back();
}

void DnsPage::showResult()
{
    setQuerying(false);
    dnsLookup->deleteLater();
    if (!reverseName.isEmpty())
        append(QStringLiteral("Обратное имя: %1").arg(reverseName));
    const QString error = lookupError(dnsLookup, answerCheck);
    if (!error.isEmpty()) {
        append(QStringLiteral("⚠ %1").arg(error));
    } else {
        printRecords();
        append(QStringLiteral("\n— Готово —"));
    }
    // Cleared at once, so the next query neither deletes them again nor reads them.
    dnsLookup = nullptr;
    if (DnsWireLookup *check = std::exchange(answerCheck, nullptr))
        check->deleteLater();
}

void DnsPage::printRecords()
{
    for (const QString &line : dnsRecordLines(*dnsLookup))
        append(line);
}
