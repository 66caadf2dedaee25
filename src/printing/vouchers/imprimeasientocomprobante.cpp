#include "printing/vouchers/imprimeasientocomprobante.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "printing/vouchers/imprimeasiento.h"
#include "settings/globals.h"

void ImprimeAsientoComprobante(const QString &TC, const QString &IdComprobante,
                               const QString &FechaAsiento, bool ConCentroCosto)
{
    const QString sucursal = IdComprobante.mid(0, 4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    db.AbrirRecordset(
        QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], MES_OPERATIVO, "
                       "PERIODO FROM @ADMIN_MV_ASIENTOS with(nolock) WHERE TC = ")
            + DB_Dll::textLiteral(TC) + QStringLiteral(" AND SUCURSAL = ")
            + DB_Dll::textLiteral(sucursal) + QStringLiteral(" AND NUMERO = ")
            + DB_Dll::textLiteral(numero) + QStringLiteral(" AND LETRA = ")
            + DB_Dll::textLiteral(letra) + QStringLiteral(" AND FECHA = ")
            + DB_Dll::textLiteral(FechaAsiento)
            + QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], "
                             "MES_OPERATIVO, PERIODO"),
        rs);
    try {
        while (!rs.eof()) {
            ImprimeAsiento(TC, sucursal, numero, letra,
                           gUtil().TextoDeCampo(rs.field(QStringLiteral("MES_OPERATIVO"))),
                           gUtil().TextoDeCampo(rs.field(QStringLiteral("NUMERO ASIENTO"))),
                           gUtil().TextoDeCampo(rs.field(QStringLiteral("PERIODO"))),
                           ConCentroCosto, true, false);
            rs.moveNext();
        }
    } catch (...) {
        db.CierraRecordset(rs);
        throw;
    }
    db.CierraRecordset(rs);
}
