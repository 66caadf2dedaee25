// Times the print data of one collection receipt (200 applied vouchers, 50 journal lines of
// cash, cheques and withholdings) against VE_SALDOAPLICACION holding 100,000 balances, and the
// same look-ups and inserts run bare on the connection. Target: the receipt under 1 s.
#include "bench/support/benchdb.h"
#include "printing/receipts/recibopagocobranza.h"

#include "database/session.h"
#include "platform/ado/recordset.h"
#include "settings/config.h"
#include "settings/globals.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString numero(int n)
{
    return QString::number(n).rightJustified(8, u'0');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int saldos = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 9;
    const int aplicados = 200;
    const int lineas = 50;
    QTemporaryDir dir;
    const QString file = bench::schemaDatabase(dir);
    if (!bench::openMainDatabase(file))
        return 1;
    DB_Dll &db = gDB_Dll();
    gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    sesion().claveSesion = QStringLiteral("BENCH|USER");
    ado::Connection &cnn = db.gCnn;
    cnn.beginTrans();
    cnn.execute(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, Descripcion, MEDIODEPAGO) VALUES "
        "('CL001', 'Cliente', NULL), ('1.1.01', 'Caja', 'EF'), ('1.1.05', 'Valores', 'CH'),"
        "('2.1.10', 'Ret. Ganancias', 'RG'), ('2.1.12', 'Ret. IVA', 'RI')"));
    cnn.execute(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, SISTEMA) VALUES ('FC', 'VENTAS')"));
    cnn.execute(QStringLiteral("INSERT INTO V_TA_BANCOS VALUES ('7', 'Banco')"));
    for (int i = 0; i < saldos; ++i) {
        cnn.execute(QStringLiteral("INSERT INTO VE_SALDOAPLICACION VALUES ('FC', '0001', '%1', "
                                   "'A', 'CL001', %2)")
                        .arg(numero(i))
                        .arg(i % 1000));
    }
    for (int i = 0; i < aplicados; ++i) {
        const QString n = numero(i * 7);
        cnn.execute(QStringLiteral(
                        "INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, CUENTA, TCO_ORIGEN, "
                        "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                        "TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE) VALUES ('CB', "
                        "'000100000001X', 'CL001', 'FC', '0001%1A', '0001', '%1', 'A', 'CB', "
                        "'000100000001X', %2)")
                        .arg(n)
                        .arg(100 + i));
        cnn.execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, "
                                   "IMPORTE) VALUES ('FC', '0001%1A', 'CL001', "
                                   "'2024-03-15 00:00:00', %2)")
                        .arg(n)
                        .arg(200 + i));
    }
    const char *cuentas[] = {"CL001", "1.1.01", "1.1.05", "2.1.10", "2.1.12"};
    for (int i = 0; i < lineas; ++i) {
        cnn.execute(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, "
                                   "Detalle, Importe, [Debe-Haber], Moneda, Cotizacion, "
                                   "NROCOMPROBANTEBANCARIO, IdBanco) VALUES ('CB', '0001', "
                                   "'00000001', 'X', '%1', 'Cobranza', %2, 'D', 1, 1, 'CH%3', "
                                   "'7')")
                        .arg(QLatin1String(cuentas[i % 5]))
                        .arg(10 + i)
                        .arg(i));
    }
    cnn.commitTrans();

    int filas = 0;
    const double recibo = bench::medianMs(rounds, [&] {
        FormulasReporte formulas;
        GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0001"),
                                          QStringLiteral("00000001"), QStringLiteral("X"),
                                          QString(), formulas, 2, 10);
        ado::Recordset rs = cnn.execute(QStringLiteral(
            "SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = 'BENCH|USER' AND TIPO = '1'"));
        filas = rs.field(0).value().toInt();
    });
    if (filas != aplicados) {
        std::fprintf(stderr, "the receipt wrote %d rows\n", filas);
        return 1;
    }
    // The same reads and writes, bare: both sources, one voucher, one balance and one insert per
    // applied voucher.
    const double bare = bench::medianMs(rounds, [&] {
        cnn.execute(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'BARE'"));
        ado::Recordset a = cnn.execute(QStringLiteral(
            "SELECT CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
            "SUM(IMPORTE) FROM MV_APLICACION WHERE TC_PRINT = 'CB' AND IDCOMPROBANTE_PRINT = "
            "'000100000001X' GROUP BY CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
            "LETRA_ORIGEN"));
        cnn.execute(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = 'CB' AND SUCURSAL = "
                                   "'0001' AND NUMERO = '00000001' AND LETRA = 'X'"));
        for (; !a.eof(); a.moveNext()) {
            const QString n = a.field(3).value().toString();
            cnn.execute(QStringLiteral("SELECT FECHA, IMPORTE FROM V_MV_CPTE WHERE TC = 'FC' AND "
                                       "IDCOMPROBANTE = '0001%1A'").arg(n));
            cnn.execute(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = "
                                       "'FC' AND SUCURSAL_ORIGEN = '0001' AND NUMERO_ORIGEN = "
                                       "'%1' AND LETRA_ORIGEN = 'A'").arg(n));
            cnn.execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, "
                                       "Columna2) VALUES ('BARE', 'CB', '000100000001X', '%1')")
                            .arg(n));
        }
    });

    std::printf("%d balances, %d applied vouchers, %d journal lines, median of %d rounds, ms\n",
                saldos, aplicados, lineas, rounds);
    std::printf("receipt print data (target < 1000)  %8.2f  bare statements %8.2f  ratio %.2f\n",
                recibo, bare, recibo / bare);
    return 0;
}
