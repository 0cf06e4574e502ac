#pragma once

#include "LookupGate.h"
#include "Page.h"
#include "PageKit.h"

#include <QDnsLookup>
#include <QHash>
#include <QHostAddress>
#include <QList>

class DnsWireLookup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Looks up the records of one type for a domain through the system resolver
// and lists them one per line.
class DnsPage : public Page
{
    Q_OBJECT

public:
    explicit DnsPage(QWidget *parent = nullptr);

    QString title() const override;

private slots:
    void onQuery();
    void onFinished();
    void onSupersededFinished();
    void onEveryTypeFinished();
    void onAnswerChecked();

private:
    QDnsLookup::Type currentType() const;
    void append(const QString &line);
    void printRecords();
    void supersede();
    void askEveryType(const QString &domain);
    [[nodiscard]] bool askWhetherEmpty();
    void printEveryType();
    void showResult();
    void setQuerying(bool querying);
    [[nodiscard]] static QString lookupError(const QDnsLookup *lookup, const DnsWireLookup *check);
    [[nodiscard]] const DnsWireLookup *unansweredWire() const;
    [[nodiscard]] QDnsLookup *newLookup(QDnsLookup::Type type, const QString &name);

    QLineEdit *domainEdit = nullptr;
    QComboBox *typeBox = nullptr;
    QPushButton *queryButton = nullptr;
    FocusReturn focusReturn;
    QPlainTextEdit *outputEdit = nullptr;
    // The latest query's lookup while it runs or waits to start; cleared once
    // it has reported.
    QDnsLookup *dnsLookup = nullptr;
    bool dnsLookupStarted = false;
    // The reverse name the latest pointer query asks for an address; empty otherwise.
    QString reverseName;
    LookupGate gate;
    // The latest query's question asked directly, when Qt's lookup called the
    // reply invalid: no records, or no answer at all.
    DnsWireLookup *answerCheck = nullptr;
    // Names the server the latest query asked.
    QLabel *descriptionLabel = nullptr;

    // Added under the query row: the server asked (empty: the system's) and
    // every type at once.
    QLineEdit *serverEdit = nullptr;
    QCheckBox *everyTypeBox = nullptr;
    QHostAddress server;
    // The lookups of an every-type query, in the order they are shown; each
    // reports once, and the answer is written when all have.
    QList<QDnsLookup *> everyType;
    // SOA and CAA, which the page asks the server itself.
    QList<DnsWireLookup *> everyWireType;
    // Qt's lookup takes an answer without records for an invalid one: such a
    // type is asked again directly, to tell the two apart.
    QHash<QDnsLookup *, DnsWireLookup *> emptyChecks;
    QString everyTypeDomain;
    int everyTypePending = 0;
};
