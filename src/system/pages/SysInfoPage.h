#pragma once

#include "ComputerFacts.h"
#include "Page.h"

#include <QList>
#include <QtGlobal>

class AdapterReading;
class CopiedNote;
class QPushButton;
class QTextEdit;

// Facts about the computer, read once when the page is built, and below them
// the network adapters, read off the window's thread when the page is first
// shown and again on "Обновить".
class SysInfoPage : public Page
{
    Q_OBJECT

public:
    explicit SysInfoPage(QWidget *parent = nullptr);
    // Shows facts instead of reading them from the system.
    explicit SysInfoPage(const ComputerFacts &facts, QWidget *parent = nullptr);

    QString title() const override;

    // Appends one "name: value" paragraph; both texts show literally.
    void addField(const QString &name, const QString &value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildInfo(const ComputerFacts &facts);
    void readAdapters();
    void showAdapters();
    void copyAll();

    QTextEdit *infoText = nullptr;
    QPushButton *refreshButton = nullptr;
    QPushButton *copyAllButton = nullptr;
    CopiedNote *copiedNote = nullptr;
    AdapterReading *adapterReading = nullptr;
    QList<FactRow> shownFacts; // what the copy writes above the adapters
    int sectionStart = -1; // where the adapters' section begins in infoText, once shown
};
