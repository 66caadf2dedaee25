// Times one invoice of 40 item lines printed to a PDF through ImprimirComprobante, from the
// call to the file closed, with its work rows already written, and counts the statements it
// runs (report queries included). The peer prints the same report with the same selection and
// formulas straight through the print class: the floor the driver adds its choices to.
#include "printing/voucherdata/generaauxiliarcomprobantes.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "printing/vouchers/imprimircomprobante.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "settings/snapshot.h"
#include "tests/support/db/faultinjection.h"
#include "tests/support/db/testdatabase.h"

#include "bench/support/timing.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Rounds = 7;
const QString Numero = QStringLiteral("000100000001B");

void fill(TestDatabase &tdb)
{
    QString sql = QStringLiteral(
        "BEGIN;"
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, CodCpteAfip, Moneda, "
        "Importe, DocumentoTipo, DocumentoNumero, UNegocio) VALUES ('FC', '000100000001B', 0, "
        "'2024-12-05 00:00:00', '6', '1', 9680, 'CUIT', '20-12345678-3', '');"
        "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IdComprobante, CAE, Fecha_CPTE) VALUES "
        "('FC', '000100000001B', '74123456789012', '2024-12-05 00:00:00');"
        "INSERT INTO V_TA_CPTE VALUES ('FC', 'Factura', 'VENTAS');"
        "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, "
        "DestinoDefault) VALUES ('FC', 'B', 'Caja01|vendedor', 'HP|', '1', 'Impresora');"
        "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) VALUES "
        "('DATOS', 'NOMBRE', 'D''Angelo Hnos. S.A.', ''), ('DATOS', 'CUIT', '30-71234567-9', ''),"
        "('DATOS', 'CALLE', 'Calle 1', ''), ('DATOS', 'NUMERO', '1234', ''),"
        "('DATOS', 'LOCALIDAD', 'La Plata', ''), ('DATOS', 'copias_efactura', '1', '');");
    for (int l = 1; l <= 40; ++l)
        sql += QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, "
                              "IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Total, "
                              "Importe_S_IVA, AlicIVA, CANTIDAD_ORIGEN) VALUES ('FC', "
                              "'000100000001B', 0, 'A%1', 'Articulo %1', 'UN', 2, 100, 200, 100, "
                              "21, 2);")
                   .arg(l);
    tdb.exec(sql + QStringLiteral("COMMIT;"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("COMPUTERNAME", "Caja01");
    qputenv("USERNAME", "vendedor");
    QApplication app(argc, argv);
    FaultInjection faults;
    TestDatabase tdb;
    fill(tdb);
    QTemporaryDir out;
    sesion().claveSesion = QStringLiteral("CAJA01|VENDEDOR");
    gCantidadDecimales = QStringLiteral("2");
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    DB_Dll &db = gDB_Dll();
    db.OpenServerADODB(false, 3, tdb.connectionString(), false, false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(tdb.path()));
        return 1;
    }
    QString tc = QStringLiteral("FC");
    GeneraAuxiliarComprobantes(tc, Numero.left(4), Numero.mid(4, 8), Numero.mid(12),
                               QStringLiteral("0"), 3, QString(), QString(), QString(),
                               QString(), QString(), QString(), QString());
    VornImpresion &impresion = gImpresion();
    impresion.setCarpetaReportes(QStringLiteral(KQ_DEFAULT_REPORTS_DIR) + u'/');
    impresion.Opcion(QStringLiteral("PrintFileName"), out.filePath(QStringLiteral("fc.pdf")));
    impresion.Opcion(QStringLiteral("PrintFileType"), 31);

    int sentencias = 0;
    QString seleccion;
    QStringList formulas;
    const double driver = bench::medianMs(Rounds, [&] {
        QStringList sort{QString()};
        seleccion.clear();
        qint16 destino = impresion.DestinoArchivo();
        bool contable = false;
        const int antes = faults.executions();
        ImprimirComprobante(QStringLiteral("FC"), Numero, QStringLiteral("0"),
                            QStringLiteral("FC"), sort, seleccion, {}, destino, false, QString(),
                            QStringLiteral("Todos"), contable, false);
        sentencias = faults.executions() - antes;
        formulas = impresion.Formulas();
    });
    int sentenciasPar = 0;
    const double peer = bench::medianMs(Rounds, [&] {
        const int antes = faults.executions();
        impresion.setTipoDestino(impresion.DestinoArchivo());
        impresion.Formulas(formulas, 0);
        impresion.ImprimirReporte(QStringLiteral("FC"), {QString()}, seleccion, gCadenaODBC(),
                                  {QString(), QString(), QString(),
                                   QStringLiteral("Encabezado = 'ORIGINAL'")});
        sentenciasPar = faults.executions() - antes;
    });
    std::printf("invoice 40 lines to PDF through ImprimirComprobante: %.1f ms (median of %d), "
                "%d statements; the report straight through the print class %.1f ms, %d "
                "statements; ratio %.2f\n",
                driver, Rounds, sentencias, peer, sentenciasPar, peer > 0 ? driver / peer : 0);
    return 0;
}
