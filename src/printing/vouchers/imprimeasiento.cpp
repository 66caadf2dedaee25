#include "printing/vouchers/imprimeasiento.h"

#include "base/blanks.h"
#include "database/db_dll.h"
#include "platform/text/numbertext.h"
#include "printing/vouchers/printclass.h"
#include "settings/config.h"
#include "settings/globals.h"

namespace {

bool esPeriodoCero(const QVariant &periodo)
{
    bool ok = false;
    const double valor = trimBlanks(periodo.toString()).toDouble(&ok);
    return ok && valor == 0;
}

// The operating month as the selection compares it: a number as it was passed; a month read
// from a NULL column comes blank and leaves the entry to its period, voucher and number;
// anything else is a text that matches no month instead of changing the formula.
QString mesOperativo(const QString &MesOperativo)
{
    if (trimBlanks(MesOperativo).isEmpty())
        return {};
    bool ok = false;
    trimBlanks(MesOperativo).toDouble(&ok);
    return QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ")
        + (ok ? MesOperativo : DB_Dll::textLiteral(MesOperativo));
}

QString seleccion(const QString &TC, const QString &Sucursal, const QString &Numero,
                  const QString &Letra, const QString &MesOperativo,
                  const QString &NumeroAsiento, const QVariant &Periodo)
{
    const QString comprobante =
        QStringLiteral("{MV_ASIENTOS.TC} = ") + DB_Dll::textLiteral(trimBlanks(TC))
        + QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ")
        + DB_Dll::textLiteral(trimBlanks(Sucursal))
        + QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + DB_Dll::textLiteral(trimBlanks(Numero))
        + QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + DB_Dll::textLiteral(trimBlanks(Letra));
    if (esPeriodoCero(Periodo))
        return comprobante;
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + DB_Dll::textLiteral(Periodo.toString())
        + QStringLiteral(" AND ") + comprobante + mesOperativo(MesOperativo)
        + QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + trimBlanks(NumeroAsiento);
}

} // namespace

void ImprimeAsiento(const QString &TC, const QString &Sucursal, const QString &Numero,
                    const QString &Letra, const QString &MesOperativo,
                    const QString &NumeroAsiento, const QVariant &Periodo, bool ConCentroCosto,
                    bool EnPantalla, bool Formato80mm)
{
    QString reporte = QStringLiteral("Asientos");
    QString subreporte;
    if (ConCentroCosto) {
        reporte = QStringLiteral("AsientoCCosto");
        subreporte = QStringLiteral("AsientoSueldosCC");
    } else if (Formato80mm) {
        reporte = QStringLiteral("Asientos_80mm");
    }
    PrintClass &impresion = printClass();
    impresion.setTipoDestino(EnPantalla ? impresion.DestinoPantalla()
                                        : impresion.DestinoImpresora());
    // Apostrophes doubled: the report reads a doubled one inside the quotes as one.
    const QString empresa = QStringLiteral("EMPRESA = '")
        + QString(Cfg(QStringLiteral("NOMBRE"))).replace(u'\'', QStringLiteral("''")) + u'\'';
    impresion.ImprimirReporte(reporte, {QString()},
                              seleccion(TC, Sucursal, Numero, Letra, MesOperativo, NumeroAsiento,
                                        Periodo),
                              gCadenaODBC(), {empresa, QStringLiteral("ENQUEMONEDA = '1'")},
                              {subreporte, QString(), QString()});
    impresion.setValorCierre(10);
}
