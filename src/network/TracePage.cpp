#include "TracePage.h"

#include "ProgramCommand.h"

TracePage::TracePage(QWidget *parent)
    : CommandPage(QStringLiteral("Трассировка"),
                  QStringLiteral("Показывает маршрут пакетов до указанного адреса (tracert, "
                                 "traceroute или tracepath)."),
                  QStringLiteral("Введите IP или домен"), parent)
    // Looked up once: a program installed or removed later is noticed at the next start.
    , programPath(locateTraceProgram())
{
}

ProgramCommand TracePage::command(const QString &host) const
{
    return traceCommand(programPath, host);
}
