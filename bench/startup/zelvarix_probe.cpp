// The application's own start-up (log, handler, window, all pages), ending at
// the first pass of its event loop so that only start-up is measured.
#include "Startup.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>

namespace {

void leaveAtFirstEventPass()
{
    QTimer::singleShot(0, [] { std::_Exit(0); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(leaveAtFirstEventPass)

int main(int argc, char **argv)
{
    return qMain(argc, argv);
}
