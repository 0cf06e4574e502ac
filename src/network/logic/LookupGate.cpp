#include "LookupGate.h"

bool LookupGate::ask()
{
    if (runningLookups < kResolverThreads) {
        ++runningLookups;
        held = false;
        return true;
    }
    held = true;
    return false;
}

bool LookupGate::finished()
{
    if (runningLookups > 0)
        --runningLookups;
    if (!held)
        return false;
    held = false;
    ++runningLookups;
    return true;
}
