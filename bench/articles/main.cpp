// Times the article form on 200,000 articles: a stored barcode confirmed until the form is
// filled, against the article row read bare by its trimmed barcode; and F2 on a new article
// until it is stored, against the bare id maximum and the two inserts. Medians of five
// rounds.
#include "database/databases.h"
#include "database/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/functions/sqlitecollation.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/ado/sqlite/functions/sqlitelengthchecks.h"
#include "bench/support/timing.h"
#include "products/articles/frmartalta.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Rows = 200000;

void fill(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    ado::sqlite::registerCollation(db);
    ado::sqlite::registerLengthCheck(db);
    sqlite3_exec(db, "BEGIN;"
                     "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                     "('DATOS', 'Vemb_ListaPR', '   1'), ('DATOS', 'PIVA', '21');"
                     "INSERT INTO V_MA_PRECIOSCAB VALUES ('   1', 'General');"
                     "INSERT INTO V_TA_Unidad VALUES ('  UD', 'UNIDAD');"
                     "INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('   1', 'ALMACEN');",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *a = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MA_ARTICULOS (IDARTICULO, id, DESCRIPCION, CODIGOBARRA, "
                           "IDUNIDAD, IdRubro, PRECIO1, Costo) VALUES (?, ?, ?, ?, '  UD', '   1', "
                           "?, ?)", -1, &a, nullptr);
    sqlite3_stmt *p = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) "
                           "VALUES ('   1', 'V', ?, ?)", -1, &p, nullptr);
    for (int i = 1; i <= Rows; ++i) {
        const QByteArray id = QByteArray::number(i).rightJustified(25, ' ');
        const QByteArray barra = QByteArray::number(7790000000000LL + i).rightJustified(25, ' ');
        const QByteArray desc = "Articulo " + QByteArray::number(i);
        sqlite3_bind_text(a, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(a, 2, i);
        sqlite3_bind_text(a, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(a, 4, barra.constData(), int(barra.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(a, 5, 100 + i % 50);
        sqlite3_bind_double(a, 6, 60 + i % 30);
        sqlite3_step(a);
        sqlite3_reset(a);
        sqlite3_bind_text(p, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(p, 2, 110 + i % 50);
        sqlite3_step(p);
        sqlite3_reset(p);
    }
    sqlite3_finalize(a);
    sqlite3_finalize(p);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void bare(const QStringList &sqls)
{
    for (QString sql : sqls) {
        if (sql.startsWith(QLatin1String("SELECT"))) {
            ado::Recordset rs;
            gDB_Dll().AbrirRecordset(sql, rs);
            for (; rs.state() == ado::adStateOpen && !rs.eof(); rs.moveNext())
                for (int i = 0; i < rs.fieldCount(); ++i)
                    rs.field(i).value();
        } else {
            gDB_Dll().EjecutaConsultaSQL(sql);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TEMP", dir.path().toLocal8Bit());
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    ado::sqlite::createDatabase(file, ado::sqlite::scriptsIn(QStringLiteral(KQ_SCHEMA_DIR)));
    fill(file);
    DB_Dll &db = gDB_Dll();
    db.OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=")
                                     + file + QStringLiteral(";UId=b;Pwd=b;"),
                       false, false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }

    FrmArtAlta &f = formArticulo();
    f.DesdeConsulta = true;
    f.show();
    app.processEvents();

    constexpr int Rounds = 5;
    int ronda = 0;
    bool lleno = true;
    const auto barraDe = [](int i) { return QString::number(7790000000000LL + 1000 * i + 7); };
    const double confirmar = bench::medianMs(Rounds, [&] {
        f.txtfields[8]->setText(barraDe(++ronda));
        QTest::keyClick(f.txtfields[8], Qt::Key_Return);
        lleno = lleno && f.texto(QStringLiteral("Descripcion"))
                             == QStringLiteral("Articulo %1").arg(1000 * ronda + 7);
    }, [&] { f.Inicializa(); });
    ronda = 0;
    const double confirmarBare = bench::medianMs(Rounds, [&] {
        ++ronda;
        bare({QStringLiteral("SELECT TOP 1 * FROM V_MA_ARTICULOS WHERE "
                             "LTRIM(RTRIM(CodigoBarra)) = '") + barraDe(ronda)
                  + QStringLiteral("'"),
              QStringLiteral("SELECT precio1 FROM v_ma_precios WHERE tipolista = 'V' AND "
                             "idlista = '   1' AND idarticulo = '")
                  + QString::number(1000 * ronda + 7).rightJustified(25)
                  + QStringLiteral("'")});
    });

    ronda = 0;
    bool grabado = true;
    const double grabar = bench::medianMs(Rounds, [&] {
        QTest::keyClick(f.txtfields[1], Qt::Key_F2);
        grabado = grabado && !f.hayError();
    }, [&] {
        f.Inicializa();
        f.txtfields[8]->setText(QString::number(8880000000000LL + ++ronda));
        f.ponerTexto(QStringLiteral("Descripcion"), QStringLiteral("Nuevo %1").arg(ronda));
        f.ponerTexto(QStringLiteral("Precio"), QStringLiteral("150"));
        f.ponerTexto(QStringLiteral("Costo"), QStringLiteral("100"));
        f.ponerTexto(QStringLiteral("IdUnidad"), QStringLiteral("UD"));
    });
    ronda = 0;
    const double grabarBare = bench::medianMs(Rounds, [&] {
        const QString id = QString::number(900000 + ++ronda).rightJustified(25);
        bare({QStringLiteral("SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE "
                             "SUBSTRING(IDARTICULO,1,1) = ' ' AND "
                             "CHARINDEX('e',IDARTIculo,1) = 0"),
              QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOBARRA) "
                             "VALUES ('") + id + QStringLiteral("', 'x', 'y')"),
              QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, "
                             "PRECIO1) VALUES ('   1', 'V', '") + id + QStringLiteral("', 1)")});
    });

    std::printf("%d articles, form filled %s, new article stored %s, ms\n", Rows,
                lleno ? "yes" : "NO", grabado ? "yes" : "NO");
    std::printf("barcode confirmed to a filled form  %.1f  (target < 200)  bare row and price "
                "%.1f  ratio %.2f\n",
                confirmar, confirmarBare, confirmar / confirmarBare);
    std::printf("F2 to a stored new article          %.1f  (target < 200)  bare maximum and "
                "inserts %.1f  ratio %.2f\n",
                grabar, grabarBare, grabar / grabarBare);
    descargaFormArticulo();
    return 0;
}
