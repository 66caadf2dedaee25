#include "platform/ado/functionregistry.h"

#include <QMutex>

namespace ado {

namespace {

QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

QList<ScalarFunction> &registry()
{
    static QList<ScalarFunction> functions;
    return functions;
}

} // namespace

void registerFunction(const ScalarFunction &function)
{
    QMutexLocker locker(&registryLock());
    QList<ScalarFunction> &functions = registry();
    for (ScalarFunction &f : functions) {
        if (f.name.compare(function.name, Qt::CaseInsensitive) == 0) {
            f = function;
            return;
        }
    }
    functions.append(function);
}

QList<ScalarFunction> registeredFunctions()
{
    QMutexLocker locker(&registryLock());
    return registry();
}

} // namespace ado
