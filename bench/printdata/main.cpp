// Times the voucher print data of one invoice of 500 item lines with batches, and of a range of
// 200 vouchers of 20 lines, each against its peer: the statements the run sent, counted by an
// engine wrapper and replayed bare on the same connection (the floor of the run's own work).
#include "printing/voucherdata/generaauxiliarcomprobantes.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "settings/config.h"
#include "settings/snapshot.h"
#include "tests/support/db/faultinjection.h"
#include "tests/support/db/testdatabase.h"

#include "bench/support/timing.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

// The rows, written in one transaction.
void fill(TestDatabase &tdb, int vouchers, int lines)
{
    QString sql = QStringLiteral("BEGIN;");
    const auto exec = [&](const QString &statement) { sql += statement + u';'; };
    for (int v = 1; v <= vouchers; ++v) {
        const QString numero = QStringLiteral("0001%1B").arg(v, 8, 10, QChar(u'0'));
        exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha,"
                                " CodCpteAfip, Moneda, Importe, DocumentoTipo, DocumentoNumero,"
                                " UNegocio) VALUES ('FC', '%1', 0, '2024-12-05 00:00:00', '6',"
                                " '1', 123456.78, 'CUIT', '20-12345678-3', '01')")
                     .arg(numero));
        exec(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IdComprobante, CAE)"
                                " VALUES ('FC', '%1', '74123456789012')")
                     .arg(numero));
        exec(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento,"
                                " Tipo_Obs, Observacion) VALUES ('FC', '%1', 0, 'EN', 'Cliente'),"
                                " ('FC', '%1', 0, 'PP', 'Gracias')")
                     .arg(numero));
        for (int l = 1; l <= lines; ++l)
            exec(QStringLiteral(
                         "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento,"
                         " IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Total,"
                         " Importe_S_IVA, AlicIVA, Nro_Lote, Nro_Serie, CANTIDAD_ORIGEN) VALUES"
                         " ('FC', '%1', 0, 'A%2', 'Articulo %2', 'UN', 2, 100, 200, 100, 21,"
                         " 'L%2|D%3', '1|1', 2)")
                         .arg(numero)
                         .arg(l % 50)
                         .arg(l % 10));
    }
    for (int a = 0; a < 50; ++a)
        exec(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, CodigoArtProveedor)"
                                " VALUES ('A%1', 'P%1')")
                     .arg(a));
    for (int d = 0; d < 10; ++d)
        exec(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion)"
                                " VALUES ('D%1', '', '')")
                     .arg(d));
    exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) VALUES"
                            " ('DATOS', 'CUIT', '30-71234567-9', ''),"
                            " ('DATOS', 'cfgFechaInicioeFacARCA', '01/12/2024', ''),"
                            " ('DATOS', 'FormaDePago_UN_01', 'x', 'Contado')"));
    exec(QStringLiteral("COMMIT"));
    tdb.exec(sql);
}

struct Medida
{
    double ms = 0;
    int sentencias = 0;
    double replayMs = 0;
};

constexpr int Rounds = 5;

// The run's median time, the statements of one round, and their replay's median time.
Medida mide(FaultInjection &faults, TestDatabase &tdb, const QString &desde,
            const QString &hasta)
{
    QStringList enviadas;
    Medida m;
    m.ms = bench::medianMs(Rounds, [&] {
        QString tc = QStringLiteral("FC");
        const int antes = faults.executions();
        GeneraAuxiliarComprobantes(tc, desde.left(4), desde.mid(4, 8), desde.mid(12),
                                   QStringLiteral("0"), 3, hasta.left(4), hasta.mid(4, 8),
                                   hasta.mid(12), QStringLiteral("0"), QString(), QString(),
                                   QString());
        enviadas = faults.executed().mid(antes);
    });
    m.sentencias = int(enviadas.size());

    ado::Connection bare;
    bare.open(tdb.connectionString());
    m.replayMs = bench::medianMs(Rounds, [&] {
        for (const QString &sql : enviadas) {
            try {
                ado::Recordset rs = bare.execute(sql);
                while (rs.state() == ado::adStateOpen && !rs.eof())
                    rs.moveNext();
            } catch (...) {
            }
        }
    });
    return m;
}

void informa(const char *nombre, const Medida &m)
{
    std::printf("%s: %.1f ms (median of %d), %d statements; the same statements replayed bare "
                "%.1f ms; ratio %.2f\n",
                nombre, m.ms, Rounds, m.sentencias, m.replayMs,
                m.replayMs > 0 ? m.ms / m.replayMs : 0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("COMPUTERNAME", "Caja01");
    qputenv("USERNAME", "vendedor");
    QApplication app(argc, argv);
    FaultInjection faults;
    TestDatabase factura;
    TestDatabase rango(QStringLiteral("rango"));
    fill(factura, 1, 500);
    fill(rango, 200, 20);

    sesion().claveSesion = QStringLiteral("CAJA01|VENDEDOR");
    gCantidadDecimales = QStringLiteral("2");
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    DB_Dll &db = gDB_Dll();
    for (auto [tdb, desde, hasta, nombre] :
         {std::tuple{&factura, QStringLiteral("000100000001B"), QString(), "invoice 500 lines"},
          std::tuple{&rango, QStringLiteral("000100000001B"), QStringLiteral("000100000200B"),
                     "range 200 vouchers x 20 lines"}}) {
        if (db.gCnn.state() == ado::adStateOpen)
            db.gCnn.close();
        db.OpenServerADODB(false, 3, tdb->connectionString(), false, false);
        if (!db.gOpenFlag) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(tdb->path()));
            return 1;
        }
        informa(nombre, mide(faults, *tdb, desde, hasta));
    }
    return 0;
}
