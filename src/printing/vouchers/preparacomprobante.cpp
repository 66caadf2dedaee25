#include "printing/vouchers/preparacomprobante.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "errors/errorhandler.h"
#include "platform/ui/dialogs.h"
#include "printing/voucherdata/esunode.h"
#include "printing/voucherdata/generaauxiliarcomprobantes.h"
#include "printing/receipts/recibopagocobranza.h"
#include "printing/vouchers/imprimircomprobante.h"
#include "printing/vouchers/printclass.h"
#include "settings/config.h"

namespace {

qint32 entero(const QString &clave)
{
    return qint32(gUtil().TextoAImporte(Cfg(clave)).toDouble());
}

bool esCobranza(const QString &tc) { return EsUnoDe(tc, {"CB", "CBCT", "CBFP"}); }
bool esPago(const QString &tc) { return EsUnoDe(tc, {"PG", "PGFP", "OPG", "IBR", "IVA", "GAN"}); }

} // namespace

bool PreparaDatosImpresion(const QString &TC, const QString &IdComprobante,
                           const QString &Cuenta, FormulasReporte &Formulas)
{
    const QString tc = trimBlanks(TC);
    const QString sucursal = IdComprobante.mid(0, 4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    int fallas = 0;
    QStringList avisos;
    if (EsUnoDe(tc, {"@CJA"}))
        return true;
    if (esCobranza(tc) || esPago(tc)) {
        fallas = GeneraAuxiliarRecibo_PagoCobranza(
            tc, sucursal, numero, letra, esPago(tc) ? Cuenta : QString(), Formulas,
            entero(QStringLiteral("CobranzasCopiasPorPagina")),
            entero(QStringLiteral("CobranzasItems")));
    } else {
        QString tipo = tc;
        fallas = GeneraAuxiliarComprobantes(tipo, sucursal, numero, letra, QStringLiteral("0"),
                                            3, QString(), QString(), QString(), QString(),
                                            QString(), QString(), QString(), false, &avisos);
    }
    if (fallas == 0)
        return true;
    const QString texto = QStringLiteral("Los datos de impresión del comprobante ") + tc
        + u' ' + IdComprobante + QStringLiteral(" quedaron incompletos (")
        + QString::number(fallas)
        + QStringLiteral(" pasos fallidos, ver KQERR.LOG); se imprime lo que se pudo preparar.")
        + (avisos.isEmpty() ? QString() : u' ' + avisos.join(u' '));
    ado::Error aviso;
    aviso.description = texto;
    errorlog::writeLine(errorlog::logPathIn(carpetaTemporalConBarra()),
                        QStringLiteral("ImprimirComprobante"), aviso, 0);
    ui::msgBox(texto, ui::Exclamation, QStringLiteral("Aviso al operador"));
    return false;
}

void ImprimeComprobanteEnArchivo(const QString &TC, const QString &IdComprobante,
                                 const QString &Cuenta, const QString &Archivo, int TipoArchivo)
{
    FormulasReporte formulas;
    PreparaDatosImpresion(TC, IdComprobante, Cuenta, formulas);
    const QString tc = trimBlanks(TC);
    PrintClass &impresion = printClass();
    impresion.setTipoDestino(impresion.DestinoArchivo());
    impresion.Opcion(QStringLiteral("PrintFileName"), Archivo);
    impresion.Opcion(QStringLiteral("PrintFileType"), QString::number(TipoArchivo));
    QStringList sortFields{QString()};
    QString seleccion;
    if (EsUnoDe(tc, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"}))
        seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= '")
            + trimBlanks(Cuenta).replace(u'\'', QStringLiteral("''")) + u'\'';
    qint16 destino = impresion.TipoDestino();
    bool contable = false;
    const QString clave = esPago(tc) ? QStringLiteral("LiqOPG") : tc;
    const QString reporte = esCobranza(tc) || esPago(tc) ? QString() : QStringLiteral("Todos");
    ImprimirComprobante(tc, IdComprobante, QStringLiteral("0"), clave, sortFields, seleccion,
                        formulas.paraImprimir(), destino, false, QString(), reporte, contable,
                        true);
}
