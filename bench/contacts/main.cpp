// Times the contact list on a 50,000-row MA_VINCULARI with TopConsArt 1000: the window opened to
// its first page on screen, against the list's query opened bare; and Shift-marking 1,000 rows
// followed by the mail command, against the e-mail addresses of those rows read bare.
#include "bench/support/benchdb.h"
#include "contacts/frmprincipalvinculari.h"
#include "contacts/neighbours.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "lookup/armaconsultatop.h"
#include "lookup/gclscons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <cstdio>

namespace {

constexpr int Rows = 50000;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = bench::schemaDatabase(dir);
    bench::fillContacts(file, Rows);
    if (!bench::openMainDatabase(file))
        return 1;
    gDB_Dll().gCnn.execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) "
                                          "VALUES ('DATOS', 'TopConsArt', '1000')"));
    Lib_ClsCons3 &cons = gClsCons();
    cons.gRutaMascaraConsultas = dir.filePath(QStringLiteral("CONSULTAS.XQJ"));
    cons.gUsarMascarasConsultas = true;
    cons.CreaMascarasDefault();

    QElapsedTimer timer;
    timer.start();
    FrmPrincipalVinculari lista;
    lista.show();
    app.processEvents();
    const double open = bench::msSince(timer);
    QString tabla = QStringLiteral("MA_VINCULARI"), orden = QStringLiteral("Nombre_y_Apellido");
    const double openBare = bench::bareQueryMs(ArmaConsultaTop(tabla, orden), true);

    QTableView *vista = lista.KqDbGridA1->MsFlexGrid;
    const int marcar = 1000;
    QString enviados;
    contactos::setAbrirEnvio([&](const QString &, const QString &para) { enviados = para; });
    timer.restart();
    lista.KqDbGridA1->setRowCol(1, 1);
    QTest::keyPress(vista, Qt::Key_Shift, Qt::ShiftModifier);
    lista.KqDbGridA1->setRowCol(marcar, 1);
    QTest::keyRelease(vista, Qt::Key_Shift, Qt::NoModifier);
    lista.comando(QStringLiteral("MAIL"));
    app.processEvents();
    const double mail = bench::msSince(timer);

    const GridModel &m = lista.KqDbGridA1->grilla();
    const int clave = lista.IndexCol(QStringLiteral("idContacto"));
    QStringList numeros;
    for (int r = 1; r <= marcar && r < m.Rows(); ++r)
        numeros.append(m.TextMatrix(r, clave).trimmed());
    const double mailBare = bench::bareQueryMs(
        QStringLiteral("SELECT IdContacto, email FROM MA_VINCULARI WHERE IdContacto IN (")
            + numeros.join(u',') + u')',
        true);

    std::printf("%d contacts, TopConsArt 1000, %d rows listed, %d marked, %lld recipients, ms\n",
                Rows, m.Rows() - 1, int(lista.clavesMarcadas().size()),
                qlonglong(enviados.count(u';') + (enviados.isEmpty() ? 0 : 1)));
    std::printf("contact list open to first page  %.1f  (target < 500)  bare list query %.1f  "
                "ratio %.2f\n",
                open, openBare, open / openBare);
    std::printf("Shift-mark 1,000 rows and MAIL   %.1f  (target < 300)  bare address query %.1f  "
                "ratio %.2f\n",
                mail, mailBare, mail / mailBare);
    return 0;
}
