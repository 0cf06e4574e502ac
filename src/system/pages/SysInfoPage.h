#pragma once

#include "Page.h"

#include <QtGlobal>

class QTextEdit;
struct ComputerFacts;

// Facts about the computer, read once when the page is built.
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

private:
    void buildInfo(const ComputerFacts &facts);

    QTextEdit *infoText = nullptr;
};
