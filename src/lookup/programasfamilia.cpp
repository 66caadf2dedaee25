#include "lookup/programasfamilia.h"

#include "utilities/runtime.h"

namespace lookup {

ProgramasFamilia &programasFamilia()
{
    static ProgramasFamilia instancia{
        {QStringLiteral("KQPuntoVenta"), QStringLiteral("KQRestaurant"),
         QStringLiteral("KQCajaRapida")},
        {QStringLiteral("KQArticulos"), QStringLiteral("KQArtAlta")},
        {QStringLiteral("KQVentas"), QStringLiteral("KQFacturacion"),
         QStringLiteral("KQPuntoVenta"), QStringLiteral("KQPedidos")},
    };
    return instancia;
}

bool programaEn(const QStringList &lista)
{
    return lista.contains(exeName(), Qt::CaseInsensitive);
}

} // namespace lookup
