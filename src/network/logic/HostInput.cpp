#include "HostInput.h"

HostCheck checkHost(const QString &typed, HostUse use)
{
    const QString host = typed.trimmed();
    if (host.isEmpty())
        return HostCheck::Empty;
    if (host.contains(QChar(0)))
        return HostCheck::Invalid;
    if (use == HostUse::ProgramArgument && host.startsWith(QLatin1Char('-')))
        return HostCheck::Invalid;
    return HostCheck::Ok;
}
