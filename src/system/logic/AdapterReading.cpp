#include "AdapterReading.h"

AdapterReading::AdapterReading(QObject *parent) : QObject(parent)
{
    connect(&runner, &BackgroundJob::finished, this, &AdapterReading::finished);
}

bool AdapterReading::start()
{
    return runner.start([this] {
        const auto adapters = platform::readNetworkAdapters();
        runner.deliver([this, adapters] {
            state = adapters ? AdapterReport::Reading::Done : AdapterReport::Reading::Failed;
            found = adapters ? AdapterReport::inShownOrder(*adapters) : std::vector<platform::NetworkAdapter>{};
        });
    });
}
