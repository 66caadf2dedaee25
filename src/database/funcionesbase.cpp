#include "database/funcionesbase.h"

#include "platform/ado/functionregistry.h"

#include <QDateTime>

namespace {

// FN_SOLO_FECHA(fecha): the date without its time of day.
QVariant soloFecha(const QVariantList &argumentos)
{
    const QVariant fecha = argumentos.value(0);
    return fecha.isNull() ? QVariant() : QVariant(fecha.toDateTime().date());
}

} // namespace

void registraFuncionesBase()
{
    static const bool registradas = [] {
        ado::registerFunction({QStringLiteral("FN_SOLO_FECHA"), {QStringLiteral("DATETIME")},
                               QStringLiteral("DATETIME"), soloFecha});
        return true;
    }();
    Q_UNUSED(registradas);
}
