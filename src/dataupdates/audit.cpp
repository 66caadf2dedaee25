#include "dataupdates/audit.h"

#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "settings/globals.h"
#include "utilities/runtime.h"
#include "dataupdates/sqlbuilders.h"
#include "base/vornsistema.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

QString gProcesoLote;

namespace {

QString tipoAccion(bool alta, bool modificacion, bool error)
{
    if (error)
        return QStringLiteral("ER");
    if (alta)
        return QStringLiteral("A");
    return modificacion ? QStringLiteral("M") : QStringLiteral("B");
}

} // namespace

void GrabaAccionCpte(const QString &tipoComprobante, const QString &idComprobante,
                     QString &idComplemento, bool alta, bool modificacion, bool baja,
                     const QString &descripcion, const QString &cuenta, bool error)
{
    GrabaAccionCpte(sesion(), tipoComprobante, idComprobante, idComplemento, alta, modificacion,
                    baja, descripcion, cuenta, error);
}

void GrabaAccionCpte(const Sesion &quien, const QString &tipoComprobante,
                     const QString &idComprobante, QString &idComplemento, bool alta,
                     bool modificacion, bool baja, const QString &descripcion,
                     const QString &cuenta, bool error)
{
    Q_UNUSED(baja)
    try {
        if (idComplemento.isEmpty())
            idComplemento = QStringLiteral("0");
        VornUtil &util = gUtil();
        const auto texto = &DB_Dll::textLiteral;
        gCamposSQL = {
            {QStringLiteral("TC"), texto(util.AlineaDerecha(trimBlanks(tipoComprobante), 4))},
            {QStringLiteral("IdComprobante"), texto(idComprobante)},
            // A number literal: whatever the caller hands over, the statement stays one insert.
            {QStringLiteral("IdComplemento"),
             DB_Dll::SQLValue(QString(idComplemento).remove(u'\''), QStringLiteral("@"))},
            {QStringLiteral("Tipo_accion"), texto(tipoAccion(alta, modificacion, error))},
            {QStringLiteral("FECHAHORA"),
             texto(text::regional().formatDateTime(FechaServidor()))},
            {QStringLiteral("Usuario"), texto(quien.usuario)},
            {QStringLiteral("PC"), texto(gSistema().NombreComputadora())},
            {QStringLiteral("SYSTEMUSER"), texto(trimBlanks(util.AjustaTexto(descripcion, 255)))},
            {QStringLiteral("Proceso"),
             texto(util.AjustaTexto(trimBlanks(exeName()) + u' ' + quien.parametroAdicional, 255))},
            {QStringLiteral("ProcesoLote"),
             texto(trimBlanks(util.AjustaTexto(trimBlanks(gProcesoLote), 25)))},
            {QStringLiteral("Cuenta"),
             texto(trimBlanks(util.AjustaTexto(trimBlanks(cuenta), 15)))},
        };
        QString sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
        AgregaValoresSQL(sentencia, gCamposSQL, true);
        gDB_Dll().EjecutaConsultaSQL(sentencia);
    } catch (const ui::ProgramEnded &) {
        throw;
    } catch (...) {
        // Recording an action never interrupts the work it records.
    }
}
