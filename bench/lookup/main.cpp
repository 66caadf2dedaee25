// Times the list lookup window opening on TOP 1000 rows of 8 columns (statement, columns,
// rows, widths, layout) against the same statement opened bare and read to its end; and the
// article lookup's longest miss (every barcode and supplier query) on 100,000 articles against
// the same queries opened bare.
#include "bench/support/benchdb.h"
#include "lookup/existearticulo.h"
#include "lookup/lib_frmcons3.h"
#include "platform/ado/recordset.h"
#include "settings/globals.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::medianMs;

QString fit(const QString &text)
{
    return text.rightJustified(25, u' ');
}

void readAll(const QString &sql)
{
    ado::Recordset rs;
    rs.open(sql, gDB_Dll().gCnn);
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            (void)rs.field(i).value();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int articles = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 9;
    QTemporaryDir dir;
    const QString file = bench::schemaDatabase(dir);
    if (!bench::openMainDatabase(file))
        return 1;
    DB_Dll &db = gDB_Dll();
    ado::Connection &cnn = db.gCnn;
    cnn.beginTrans();
    for (int i = 0; i < articles; ++i) {
        const QString n = QString::number(i);
        cnn.execute(QStringLiteral(
                        "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOBARRA, "
                        "CODIGOBARRA1, IDUNIDAD, CodigoArtProveedor, CuentaProveedor, Stock, "
                        "PUNTOPEDIDO, PRECIO1) VALUES ('%1', 'Articulo numero %2', '%3', '%4', "
                        "'UN', '%5', 'P1', %6, 10, 12.5)")
                        .arg(fit(n), n, fit(QStringLiteral("779") + n),
                             fit(QStringLiteral("880") + n), fit(QStringLiteral("PR-") + n))
                        .arg(i % 20));
    }
    cnn.commitTrans();

    const QString sql = QStringLiteral(
        "SELECT TOP 1000 DESCRIPCION, IDARTICULO, CODIGOBARRA, CODIGOBARRA1, IDUNIDAD, "
        "Stock, PUNTOPEDIDO, PRECIO1 FROM VT_MA_ARTICULOS with(nolock) ORDER BY DESCRIPCION");
    int rows = 0;
    const double window = medianMs(rounds, [&] {
        Lib_FrmCons3 frm;
        frm.sql = sql;
        frm.MuestraStock = QStringLiteral("SI");
        frm.StkNivel1 = 255;
        frm.StkNivel2 = 65280;
        frm.StkNivel3 = 16711680;
        frm.StkNivel4 = 0;
        frm.Form_Load();
        rows = frm.ListView1->topLevelItemCount();
    });
    const double windowBare = medianMs(rounds, [&] {
        readAll(QStringLiteral("SELECT DESCRIPCION, IDARTICULO, CODIGOBARRA, CODIGOBARRA1, "
                               "IDUNIDAD, Stock, PUNTOPEDIDO, PRECIO1 FROM VT_MA_ARTICULOS "
                               "ORDER BY DESCRIPCION LIMIT 1000"));
    });
    if (rows != qMin(1000, articles)) {
        std::fprintf(stderr, "the window listed %d rows\n", rows);
        return 1;
    }

    bool found = true;
    const double miss = medianMs(rounds, [&] {
        QString code = QStringLiteral("NO-EXISTE-123");
        ado::Recordset rs;
        bool talCual = false;
        QString description, unit, lot;
        double quantity = 0;
        text::Currency amount;
        int notice = 0;
        found = ExisteArticulo(code, &rs, true, talCual, description, QStringLiteral("P1"),
                               unit, QString(), quantity, amount, lot, QString(), notice);
    });
    if (found) {
        std::fprintf(stderr, "the missing article was found\n");
        return 1;
    }
    const double missBare = medianMs(rounds, [&] {
        const QString c = QStringLiteral("'") + fit(QStringLiteral("NO-EXISTE-123"))
            + QStringLiteral("'");
        for (const char *column : {"IDARTICULO", "CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1",
                                   "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4"}) {
            readAll(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE %1 = %2")
                        .arg(QLatin1String(column), c));
        }
        readAll(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = %1 AND "
                               "CuentaProveedor = 'P1'").arg(c));
    });

    std::printf("%d articles, median of %d rounds, ms\n", articles, rounds);
    std::printf("list window, TOP 1000 x 8 columns   %8.2f  bare statement %8.2f  ratio %.2f\n",
                window, windowBare, window / windowBare);
    std::printf("ExisteArticulo, longest miss        %8.2f  bare queries   %8.2f  ratio %.2f\n",
                miss, missBare, miss / missBare);
    return 0;
}
