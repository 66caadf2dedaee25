#include "platform/ado/engines.h"

#include "platform/ado/driver.h"

#include <QList>

namespace ado {

namespace {

QList<EngineFactory> &engines()
{
    static QList<EngineFactory> list;
    return list;
}

} // namespace

void addEngine(EngineFactory factory)
{
    engines().append(std::move(factory));
}

std::unique_ptr<Driver> engineFor(const ConnectionInfo &cinfo)
{
    for (const EngineFactory &factory : engines()) {
        if (std::unique_ptr<Driver> driver = factory(cinfo))
            return driver;
    }
    return nullptr;
}

} // namespace ado
