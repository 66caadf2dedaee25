// Times the code-search box from a keystroke in its text to the list on screen, typing search
// words one key at a time over 100,000 articles and 20,000 customers, against the same search
// statements opened bare through the database layer. Each word is typed in three rounds and
// each keystroke counts with its median, so one slow round on a busy machine does not decide.
#include "bench/support/timing.h"
#include "controls/codesearch/busquedacodigo.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitecollation.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/ado/sqlite/sqlitelengthchecks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

const char *const Palabras[] = {
    "TORNILLO", "TUERCA", "ARANDELA", "BULON", "CLAVO", "MECHA", "PINTURA", "LATEX",
    "ESMALTE", "CAÑO", "CODO", "CUPLA", "LLAVE", "CABLE", "TOMA", "FICHA", "LAMPARA",
    "CINTA", "SILICONA", "ADHESIVO", "LIJA", "PINCEL", "RODILLO", "MANGUERA", "CANILLA",
    "PERFIL", "CHAPA", "MALLA", "ALAMBRE", "BISAGRA"};
const char *const Atributos[] = {
    "GALVANIZADO", "ZINCADO", "NEGRO", "BLANCO", "ACERO", "BRONCE", "PVC", "HIERRO",
    "ALUMINIO", "INOXIDABLE", "MATE", "BRILLANTE", "REFORZADO", "FINO", "GRUESO"};
const char *const Nombres[] = {"JUAN", "MARIA", "CARLOS", "ANA", "JOSE", "LAURA", "PEDRO",
                               "SOFIA", "LUIS", "ELENA", "MIGUEL", "CLARA", "DIEGO", "ROSA"};
const char *const Apellidos[] = {"PEREZ", "GOMEZ", "RODRIGUEZ", "FERNANDEZ", "LOPEZ",
                                 "MARTINEZ", "GARCIA", "SANCHEZ", "ROMERO", "DIAZ", "ALVAREZ",
                                 "TORRES", "RUIZ", "SUAREZ", "CASTRO", "VARELA"};

template <size_t N>
const char *de(const char *const (&lista)[N], unsigned n)
{
    return lista[n % N];
}

void fill(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    ado::sqlite::registerCollation(db);
    ado::sqlite::registerLengthCheck(db);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt *art = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES (?, ?)", -1,
                       &art, nullptr);
    unsigned semilla = 12345;
    const auto azar = [&semilla] {
        semilla = semilla * 1103515245u + 12345u;
        return semilla >> 8;
    };
    for (int i = 1; i <= 100000; ++i) {
        const QByteArray id = QByteArray::number(i).rightJustified(25, ' ');
        const QByteArray desc = QByteArray(de(Palabras, azar())) + ' ' + de(Atributos, azar())
            + ' ' + QByteArray::number(azar() % 200) + " X " + QByteArray::number(azar() % 90);
        sqlite3_bind_text(art, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(art, 2, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
        sqlite3_step(art);
        sqlite3_reset(art);
    }
    sqlite3_finalize(art);
    sqlite3_stmt *cli = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES (?, ?)", -1,
                       &cli, nullptr);
    for (int i = 1; i <= 20000; ++i) {
        const QByteArray codigo = QByteArray::number(i).rightJustified(15, ' ');
        const QByteArray nombre = QByteArray(de(Apellidos, azar())) + ' ' + de(Nombres, azar())
            + ' ' + de(Apellidos, azar());
        sqlite3_bind_text(cli, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(cli, 2, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
        sqlite3_step(cli);
        sqlite3_reset(cli);
    }
    sqlite3_finalize(cli);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

double percentil(QList<double> tiempos, double p)
{
    std::sort(tiempos.begin(), tiempos.end());
    const qsizetype i = qMin(tiempos.size() - 1, qsizetype(p * double(tiempos.size())));
    return tiempos.at(i);
}

struct Medida
{
    QList<double> caja;
    QList<double> bare;
};

constexpr int Rondas = 3;

// Types each word one key at a time into a freshly opened box; for each keystroke the same
// statement the box ran is also opened bare.
Medida medir(const QString &conexion, const QString &tag, const QStringList &palabras)
{
    Medida m;
    QWidget form;
    form.resize(900, 600);
    auto *box = new BusquedaCodigo(&form);
    form.show();
    box->setGConnString(conexion);
    QString nombre = tag;
    box->BusquedaDisponible(nombre);
    box->show();
    ado::Connection &cnn = gDB_Dll().gCnn;
    for (const QString &palabra : palabras) {
        QList<QList<double>> caja(palabra.size());
        QList<QList<double>> bare(palabra.size());
        for (int ronda = 0; ronda < Rondas; ++ronda) {
            box->TxtBusqueda->clear();
            for (int i = 0; i < palabra.size(); ++i) {
                QElapsedTimer reloj;
                reloj.start();
                QTest::keyClick(box->TxtBusqueda, palabra.at(i).toLatin1());
                QCoreApplication::processEvents();
                caja[i] << bench::msSince(reloj);

                // The same statement, bare.
                QString x = box->TxtBusqueda->text();
                x.replace(u' ', u'%');
                const QString patron = DB_Dll::textLiteral(u'%' + x + u'%');
                const QString sql = QStringLiteral("SELECT TOP 100 ") + box->campoDescripcion()
                    + QStringLiteral(", ") + box->campoCodigo() + QStringLiteral(" FROM ")
                    + box->Tabla() + QStringLiteral(" WHERE (") + box->campoDescripcion()
                    + QStringLiteral(" LIKE ") + patron + QStringLiteral(" OR ")
                    + box->campoCodigo() + QStringLiteral(" LIKE ") + patron
                    + QStringLiteral(") ") + box->filtroTabla() + QStringLiteral(" ORDER BY ")
                    + box->campoDescripcion();
                reloj.restart();
                ado::Recordset rs;
                rs.open(sql, cnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
                for (; !rs.eof(); rs.moveNext())
                    rs.field(0).value();
                bare[i] << bench::msSince(reloj);
            }
        }
        for (int i = 0; i < palabra.size(); ++i) {
            m.caja << bench::median(caja[i]);
            m.bare << bench::median(bare[i]);
        }
    }
    return m;
}

void informar(const char *que, const Medida &m)
{
    const double p95 = percentil(m.caja, 0.95);
    const double bare95 = percentil(m.bare, 0.95);
    std::printf("%-34s keystrokes %3lld  p50 %6.1f  p95 %6.1f ms  (target p95 < 100)  "
                "bare statement p95 %6.1f  ratio %.2f\n",
                que, qlonglong(m.caja.size()), percentil(m.caja, 0.5), p95, bare95,
                p95 / bare95);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    ado::sqlite::createDatabase(file, ado::sqlite::scriptsIn(QStringLiteral(KQ_SCHEMA_DIR)));
    fill(file);
    const QString conexion = QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database =") + file
        + QStringLiteral(";UId=b;Pwd=b;");
    DB_Dll &db = gDB_Dll();
    db.OpenServerADODB(false, 3, conexion, false, false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    informar("100,000 articles (V_MA_ARTICULOS)",
             medir(conexion, QStringLiteral("V_MA_ARTICULOS"),
                   {QStringLiteral("tornillo zinc"), QStringLiteral("cano pvc"),
                    QStringLiteral("12 x 4"), QStringLiteral("latex blanco"),
                    QStringLiteral("9999")}));
    informar("20,000 customers (VT_CLIENTES)",
             medir(conexion, QStringLiteral("VT_CLIENTES"),
                   {QStringLiteral("perez juan"), QStringLiteral("garcia"),
                    QStringLiteral("sofia diaz"), QStringLiteral("1234"),
                    QStringLiteral("varela rosa")}));
    return 0;
}
