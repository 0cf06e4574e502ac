#pragma once

#include "LookupGate.h"
#include "Page.h"

#include <QDnsLookup>

class QComboBox;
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


private slots:
    void onQuery();
    void onFinished();
    void onSupersededFinished();

private:
    QDnsLookup::Type currentType() const;
    void append(const QString &line);
    void printRecords();

    QLineEdit *domainEdit = nullptr;
    QComboBox *typeBox = nullptr;
    QPushButton *queryButton = nullptr;
    QPlainTextEdit *outputEdit = nullptr;
    // The latest query's lookup while it runs or waits to start; cleared once
    // it has reported.
    QDnsLookup *dnsLookup = nullptr;
    bool dnsLookupStarted = false;
    // The reverse name the latest pointer query asks for an address; empty otherwise.
    QString reverseName;
    LookupGate gate;
};
