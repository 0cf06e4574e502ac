#pragma once

#include "CommandPage.h"

// Streams the output of the system's route-trace program for a host.
class TracePage : public CommandPage
{
    Q_OBJECT

public:
    explicit TracePage(QWidget *parent = nullptr);

    QString program() const override;
    QStringList arguments(const QString &host) const override;

    // The first of `names` found on the system search path, each name also
    // looked for in `extraDirs` before the next name is tried; empty if none.
    [[nodiscard]] static QString locateProgram(const QStringList &names, const QStringList &extraDirs);
    // Only a program named exactly "tracert" takes a hop limit.
    [[nodiscard]] static QStringList traceArguments(const QString &programPath, const QString &host);

private:
    QString programPath;
};
