#pragma once

#include "CommandPage.h"

// Streams the output of the system's `ping` for a host.
class PingPage : public CommandPage
{
    Q_OBJECT

public:
    explicit PingPage(QWidget *parent = nullptr);

    ProgramCommand command(const QString &host) const override;
};
