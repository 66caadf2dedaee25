// Cost of the database layer against the bare sqlite3 API, on one schema database:
//  (a) adapting a statement (rewriteForSqlite) against preparing the adapted text, and the list's
//      search planned against the rewrite alone;
//  (b) 10,000 single-row INSERTs in one transaction;
//  (c) opening a 100,000-row recordset and walking it;
//  (d) SUM over 1,000,000 MONEY rows (exact decimal sum) against SQLite's own SUM on REAL.
// Every figure is the best of a few runs, the layer and the bare API taking turns, all measured
// in this one run.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/plans/conditionplans.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/ado/sqlite/sqlitedriver.h"
#include "platform/ado/sqlite/sqliteschema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <tuple>
#include <utility>

namespace {

constexpr int insertCount = 10000;
constexpr int walkCount = 100000;
constexpr int runs = 9;

QTemporaryDir *folder = nullptr;
int fileNumber = 0;

QString freshDatabase()
{
    const QString file = folder->filePath(QStringLiteral("bench%1.db").arg(++fileNumber));
    ado::sqlite::createDatabase(file, ado::sqlite::scriptsIn(QStringLiteral(KQ_SCHEMA_DIR)));
    return file;
}

QString connectionText(const QString &file)
{
    return QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;UId=b;Pwd=b;").arg(file);
}

sqlite3 *openBare(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::sqlite::SqliteDriver::prepareConnection(db);
    // The engine's own settings, so that both sides read the file the same way.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                     "PRAGMA mmap_size=268435456",
                 nullptr, nullptr, nullptr);
    return db;
}

// Best times in milliseconds of `runs` runs of each, the two taking turns so that both meet
// the same load on the machine; `setUp` runs before each, untimed.
std::pair<double, double> best(const std::function<void()> &setUp,
                               const std::function<void()> &layer,
                               const std::function<void()> &bare)
{
    double bestLayer = 1e300;
    double bestBare = 1e300;
    for (int i = 0; i < runs; ++i) {
        for (int side = 0; side < 2; ++side) {
            setUp();
            QElapsedTimer t;
            t.start();
            (side == 0 ? layer : bare)();
            double &result = side == 0 ? bestLayer : bestBare;
            result = qMin(result, t.nsecsElapsed() / 1e6);
        }
    }
    return {bestLayer, bestBare};
}

double best(const std::function<void()> &work)
{
    return best([] {}, work, [] {}).first;
}

QString insertText(int i)
{
    return QStringLiteral("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, "
                          "Cargo, mailPGCB) VALUES (%1, 'Contacto número %1', 'Calle %1', "
                          "'Ventas', 1)").arg(i);
}

void report(const char *what, double layer, double bare)
{
    std::printf("%-58s layer %9.2f ms   bare %9.2f ms   ratio %.2f\n", what, layer, bare,
                layer / bare);
}

void benchRewrite()
{
    const QStringList program = {
        QStringLiteral("SELECT TOP 1  * FROM MA_VINCULARI with(nolock)  WHERE "
                       "LTRIM(RTRIM(idcontacto)) ='42'"),
        QStringLiteral("SELECT VALOR, valoraux FROM ta_configuracion with(nolock)  WHERE "
                       "CLAVE = 'CANTIDADDECIMALES'"),
        QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "),
        QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,"
                       "Tipo_accion,FECHAHORA,Usuario,PC,SYSTEMUSER,Proceso,ProcesoLote,Cuenta) "
                       "VALUES ('','',0,'A','31/12/2024 10:30:00','DEMO','PC1','Intento',"
                       "'contactos ','','')"),
        QStringLiteral("SELECT CONVERT(NVARCHAR,[Ingreso],103) AS [Ingreso_], Usuario FROM "
                       "Control_Acceso WITH (NOLOCK) WHERE Usuario = 'DEMO' ORDER BY id"),
        QStringLiteral("SELECT Cuenta, SUM(Debe) - SUM(Haber) AS Saldo FROM MV_ASIENTOS "
                       "WHERE Fecha >= GETDATE() - 30 GROUP BY Cuenta HAVING SUM(Debe) <> "
                       "SUM(Haber)"),
    };
    // Type resolution reads the declared types of the database's columns.
    sqlite3 *db = openBare(freshDatabase());
    const ado::rewrite::Schema schema = ado::sqlite::readSchema(db);
    QStringList adapted;
    for (const QString &s : program)
        adapted += ado::rewriteForSqlite(s, &schema);
    const int rounds = 2000;
    const double rewrite = best([&] {
        for (int r = 0; r < rounds; ++r) {
            for (const QString &s : program)
                ado::rewriteBatch(s, &schema);
        }
    });
    const double prepare = best([&] {
        for (int r = 0; r < rounds; ++r) {
            for (const QString &s : std::as_const(adapted)) {
                sqlite3_stmt *stmt = nullptr;
                sqlite3_prepare16_v2(db, s.utf16(), int(s.size() * 2), &stmt, nullptr);
                sqlite3_finalize(stmt);
            }
        }
    });
    // The list's search over every column, planned on the rewrite's own reading, against the
    // rewrite alone.
    QStringList tests;
    for (const char *column : {"IdContacto", "Nombre_y_Apellido", "Domicilio", "Localidad",
                               "Telefono", "Fax", "Email", "Observaciones"})
        tests << QStringLiteral("CONVERT(NVARCHAR,[%1]) LIKE '%ros%'").arg(QLatin1StringView(column));
    const QString searched = QStringLiteral("SELECT TOP 20 * FROM MA_VINCULARI WHERE (")
        + tests.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY Nombre_y_Apellido");
    static const ado::sqlite::ConditionPlans plans;
    const double planned = best([&] {
        for (int r = 0; r < rounds; ++r)
            ado::rewriteBatch(searched, &schema, &plans);
    });
    const double written = best([&] {
        for (int r = 0; r < rounds; ++r)
            ado::rewriteBatch(searched, &schema);
    });
    sqlite3_close_v2(db);
    const double n = double(rounds) * program.size();
    std::printf("(a) rewrite with types %.2f us per statement, prepare of the adapted text "
                "%.2f us (ratio %.2f)\n", rewrite * 1000 / n, prepare * 1000 / n,
                rewrite / prepare);
    std::printf("(a) the list's search over 8 columns: planned %.2f us, rewritten alone %.2f us "
                "(ratio %.2f)\n", planned * 1000 / rounds, written * 1000 / rounds,
                planned / written);
}

void benchSum()
{
    constexpr int sumCount = 1000000;
    const QString file = freshDatabase();
    {
        sqlite3 *db = openBare(file);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO MV_ASIENTOS (Cuenta, Debe, Haber) VALUES (?, ?, 0)",
                           -1, &stmt, nullptr);
        for (int i = 1; i <= sumCount; ++i) {
            // amounts with cents, stored as the layer stores them: the double nearest each
            const double amount = double((qint64(i) * 7919) % 1000000) / 100.0;
            sqlite3_bind_text(stmt, 1, i % 2 ? "A" : "B", 1, SQLITE_STATIC);
            sqlite3_bind_double(stmt, 2, amount);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (i % 10000 == 0)  // short transactions keep the WAL file small
                sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    ado::Connection c;
    c.open(connectionText(file));
    sqlite3 *db = openBare(file);
    QVariant layerSum;
    double bareSum = 0;
    const auto [layer, bare] = best([] {}, [&] {
        layerSum = c.execute(QStringLiteral("SELECT SUM(Debe) FROM MV_ASIENTOS")).field(0).value();
    }, [&] {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT SUM(Debe) FROM MV_ASIENTOS", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        bareSum = sqlite3_column_double(stmt, 0);
        sqlite3_finalize(stmt);
    });
    sqlite3_close_v2(db);
    report("(d) SUM of 1,000,000 MONEY rows against SUM on REAL", layer, bare);
    std::printf("    exact sum %s, binary sum %.17g\n", qPrintable(layerSum.toString()), bareSum);
}

void benchInserts()
{
    QString file;
    auto [layer, bare] = best([&] { file = freshDatabase(); }, [&] {
        ado::Connection c;
        c.open(connectionText(file));
        c.beginTrans();
        for (int i = 1; i <= insertCount; ++i)
            c.execute(insertText(i));
        c.commitTrans();
    }, [&] {
        sqlite3 *db = openBare(file);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= insertCount; ++i) {
            const QString sql = insertText(i);
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &stmt, nullptr);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    });
    report("(b) 10,000 INSERT texts, one transaction", layer, bare);

    std::tie(layer, bare) = best([&] { file = freshDatabase(); }, [&] {
        ado::Connection c;
        c.open(connectionText(file));
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM MA_VINCULARI WHERE 1 = 0"), c, ado::adOpenDynamic,
                ado::adLockOptimistic);
        c.beginTrans();
        for (int i = 1; i <= insertCount; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("IdContacto"), i);
            rs.setValue(QStringLiteral("Nombre_y_Apellido"),
                        QStringLiteral("Contacto número %1").arg(i));
            rs.setValue(QStringLiteral("Domicilio"), QStringLiteral("Calle %1").arg(i));
            rs.setValue(QStringLiteral("Cargo"), QStringLiteral("Ventas"));
            rs.setValue(QStringLiteral("mailPGCB"), true);
            rs.update();
        }
        c.commitTrans();
    }, [&] {
        sqlite3 *db = openBare(file);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, "
                               "Domicilio, Cargo, mailPGCB) VALUES (?, ?, ?, ?, ?)",
                           -1, &stmt, nullptr);
        for (int i = 1; i <= insertCount; ++i) {
            const QString name = QStringLiteral("Contacto número %1").arg(i);
            const QString street = QStringLiteral("Calle %1").arg(i);
            sqlite3_bind_int(stmt, 1, i);
            sqlite3_bind_text16(stmt, 2, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_text16(stmt, 3, street.utf16(), int(street.size() * 2),
                                SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 4, "Ventas", -1, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 5, 1);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    });
    report("(b) 10,000 AddNew/Update against one prepared INSERT", layer, bare);
}

void benchWalk()
{
    const QString file = freshDatabase();
    {
        sqlite3 *db = openBare(file);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= walkCount; ++i) {
            const QByteArray sql = insertText(i).toUtf8();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    qint64 checkLayer = 0, checkBare = 0;
    const auto [layer, bare] = best([] {}, [&] {
        ado::Connection c;
        c.open(connectionText(file));
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM MA_VINCULARI"), c);
        const int fields = rs.fieldCount();
        for (; !rs.eof(); rs.moveNext()) {
            for (int f = 0; f < fields; ++f) {
                const QVariant v = rs.field(f).value();
                checkLayer += v.isNull() ? 0 : 1;
            }
        }
    }, [&] {
        sqlite3 *db = openBare(file);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM MA_VINCULARI", -1, &stmt, nullptr);
        const int fields = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int f = 0; f < fields; ++f) {
                // What any Qt program does with a value: make it a QVariant.
                QVariant v;
                switch (sqlite3_column_type(stmt, f)) {
                case SQLITE_INTEGER: v = QVariant(sqlite3_column_int(stmt, f)); break;
                case SQLITE_FLOAT: v = QVariant(sqlite3_column_double(stmt, f)); break;
                case SQLITE_TEXT:
                    v = QVariant(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(stmt, f)),
                        sqlite3_column_bytes(stmt, f)));
                    break;
                default: break;
                }
                checkBare += v.isNull() ? 0 : 1;
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    });
    report("(c) open and walk 100,000 rows", layer, bare);
    // Both walks read the same values, run after run.
    if (checkLayer != checkBare)
        std::printf("    values read differ: %lld against %lld\n", checkLayer, checkBare);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    const QStringList probe = ado::rewriteForSqlite(QStringLiteral("SELECT TOP 1 * FROM T"));
    std::printf("rewrite: %s\n", probe.value(0).contains(u"LIMIT") ? "the SQL Server rewrite"
                                                                   : "pass-through placeholder");
    // KQ_BENCH_ONLY=a, b, c or d runs one part (for a profiler).
    const QByteArray only = qgetenv("KQ_BENCH_ONLY");
    if (only.isEmpty() || only == "a")
        benchRewrite();
    if (only.isEmpty() || only == "b")
        benchInserts();
    if (only.isEmpty() || only == "c")
        benchWalk();
    if (only.isEmpty() || only == "d")
        benchSum();
    return 0;
}
