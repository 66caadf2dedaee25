#include "settings/companydata.h"

#include "platform/ado/recordset.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

namespace {

QString campo(const ado::Recordset &rs, const QString &nombre)
{
    return gUtil().TextoDeCampo(rs.field(nombre));
}

QString cfgSinBlancos(const QString &clave)
{
    return trimBlanks(Cfg(clave));
}

} // namespace

void DatosEmpresaUNegocio(const QString &unidad, QString &razonSocial, QString &cuit,
                          QString &inicioActividades, QString &ingresosBrutos,
                          QString &condicionIva, QString &puntoDeVenta, QString &domicilio)
{
    if (!unidad.isEmpty()) {
        const QString codigo = gUtil().AlineaDerecha(unidad, 4);
        ado::Recordset rs;
        if (gDB_Dll().ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), codigo,
                                    QStringLiteral("codigo"), &rs, ado::adBSTR, QString(), true)) {
            razonSocial = campo(rs, QStringLiteral("razon_social"));
            cuit = campo(rs, QStringLiteral("Cuit"));
            if (!cuit.isEmpty()) {
                const QString sufijo = trimBlanks(unidad);
                inicioActividades = cfgSinBlancos(QStringLiteral("INICIO_ACTIVIDADES_UN_")
                                                  + sufijo);
                ingresosBrutos = cfgSinBlancos(QStringLiteral("INGRESOS_BRUTOS_UN_") + sufijo);
                condicionIva = cfgSinBlancos(QStringLiteral("CONDICIONIVA_UN_") + sufijo);
                domicilio = cfgSinBlancos(QStringLiteral("DOMICILIO_UN_") + sufijo);
            } else {
                // A unit without a CUIT of its own trades under the company's identity.
                razonSocial.clear();
                inicioActividades.clear();
                ingresosBrutos.clear();
                condicionIva.clear();
                domicilio.clear();
            }
            puntoDeVenta = trimBlanks(campo(rs, QStringLiteral("PDV")));
        }
        gDB_Dll().CierraRecordset(rs);
    }

    if (razonSocial.isEmpty())
        razonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty())
        cuit = Cfg(QStringLiteral("cuit"));
    if (condicionIva.isEmpty())
        condicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (inicioActividades.isEmpty())
        inicioActividades = cfgSinBlancos(QStringLiteral("INICIOACTIVIDADES"));
    if (ingresosBrutos.isEmpty())
        ingresosBrutos = cfgSinBlancos(QStringLiteral("NROINGRESOSBRUTOS"));
    if (domicilio.isEmpty()) {
        domicilio = Cfg(QStringLiteral("CALLE")) + u' ' + Cfg(QStringLiteral("NUMERO"))
            + QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + u' '
            + Cfg(QStringLiteral("Departamento"));
    }
}
