#include "printing/vouchers/mediosdepagorecibo.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/runtimeerror.h"
#include "settings/globals.h"

#include <array>

namespace {

struct Medio
{
    QString generico;
    QString primera;
    QString *texto = nullptr;
    text::Currency total;
};

} // namespace

void ObtieneMediosDePagoRecibo(const QString &TC, const QString &IdComprobante,
                               text::Currency &TotalEfectivo, text::Currency &TotalTarjeta,
                               QString &TextoEfectivo, QString &TextoTarjeta,
                               QString &TextoOtros, text::Currency &TotalOtros,
                               QString &TextoCheque, text::Currency &TotalCheque)
{
    const QString tipoPago = TC.compare(u"FP", Qt::CaseInsensitive) == 0 ? QStringLiteral("CBFP")
                                                                         : QStringLiteral("CBCT");
    TotalEfectivo = TotalTarjeta = TotalOtros = TotalCheque = text::Currency();
    TextoEfectivo.clear();
    TextoTarjeta.clear();
    TextoOtros.clear();
    TextoCheque.clear();

    DB_Dll &db = gDB_Dll();
    ado::Recordset aplicacion;
    db.AbrirRecordset(QStringLiteral("SELECT Sucursal, Numero, Letra FROM mv_aplicacion "
                                     "with(nolock) WHERE tc = ")
                          + DB_Dll::textLiteral(tipoPago) + QStringLiteral(" AND sucursal_origen = ")
                          + DB_Dll::textLiteral(IdComprobante.mid(0, 4))
                          + QStringLiteral(" AND numero_origen = ")
                          + DB_Dll::textLiteral(IdComprobante.mid(4, 8))
                          + QStringLiteral(" AND letra_origen = ")
                          + DB_Dll::textLiteral(IdComprobante.mid(12, 1)),
                      aplicacion);
    if (aplicacion.eof()) {
        db.CierraRecordset(aplicacion);
        return;
    }
    const QString sucursal = gUtil().TextoDeCampo(aplicacion.field(QStringLiteral("Sucursal")));
    const QString numero = gUtil().TextoDeCampo(aplicacion.field(QStringLiteral("Numero")));
    const QString letra = gUtil().TextoDeCampo(aplicacion.field(QStringLiteral("Letra")));
    db.CierraRecordset(aplicacion);

    ado::Recordset lineas;
    db.AbrirRecordset(
        QStringLiteral("SELECT a.cuenta, a.importe, c.MedioDePago, a.[DEBE-HABER], c.DESCRIPCION "
                       "FROM mv_asientos a with(nolock) INNER JOIN ma_cuentas c with(nolock) ON "
                       "a.cuenta = c.codigo WHERE c.MedioDePago IS NOT NULL AND a.tc = ")
            + DB_Dll::textLiteral(tipoPago) + QStringLiteral(" AND a.sucursal = ")
            + DB_Dll::textLiteral(sucursal) + QStringLiteral(" AND a.numero = ")
            + DB_Dll::textLiteral(numero) + QStringLiteral(" AND a.letra = ")
            + DB_Dll::textLiteral(letra),
        lineas);
    std::array<Medio, 4> medios{{{QStringLiteral("EFECTIVO"), {}, &TextoEfectivo, {}},
                                 {QStringLiteral("TARJETA"), {}, &TextoTarjeta, {}},
                                 {QStringLiteral("CHEQUE"), {}, &TextoCheque, {}},
                                 {QStringLiteral("OTROS"), {}, &TextoOtros, {}}}};
    try {
        while (!lineas.eof()) {
            const QString codigo = lineas.field(QStringLiteral("MedioDePago")).toString().trimmed();
            Medio &m = codigo.compare(u"EF", Qt::CaseInsensitive) == 0   ? medios[0]
                : codigo.compare(u"TJ", Qt::CaseInsensitive) == 0 ? medios[1]
                : codigo.compare(u"CH", Qt::CaseInsensitive) == 0 ? medios[2]
                                                                  : medios[3];
            const QVariant descripcion = lineas.field(QStringLiteral("DESCRIPCION")).value();
            const QVariant importe = lineas.field(QStringLiteral("importe")).value();
            if (descripcion.isNull() || importe.isNull())
                runtimeerror::raise(runtimeerror::InvalidUseOfNull);
            const QString texto = descripcion.toString();
            if (m.primera.isEmpty())
                m.primera = texto;
            *m.texto = texto.compare(m.primera, Qt::CaseInsensitive) == 0 ? texto : m.generico;
            const text::Currency monto = text::Currency::fromVariant(importe);
            const bool debe = gUtil().TextoDeCampo(lineas.field(QStringLiteral("DEBE-HABER")))
                                  .trimmed()
                                  .compare(u"D", Qt::CaseInsensitive) == 0;
            m.total += debe ? monto : -monto;
            lineas.moveNext();
        }
    } catch (...) {
        db.CierraRecordset(lineas);
        throw;
    }
    db.CierraRecordset(lineas);
    TotalEfectivo = medios[0].total;
    TotalTarjeta = medios[1].total;
    TotalCheque = medios[2].total;
    TotalOtros = medios[3].total;
}
