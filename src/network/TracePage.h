#pragma once

#include "CommandPage.h"

// Streams the output of the system's route-trace program for a host.
class TracePage : public CommandPage
{
    Q_OBJECT

public:
    explicit TracePage(QWidget *parent = nullptr);

    ProgramCommand command(const QString &host) const override;

private:
    QString programPath;
};
