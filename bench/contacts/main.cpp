// Times the contact list on a 50,000-row MA_VINCULARI with TopConsArt 1000: the window opened to
// its first page on screen, against the list's query opened bare; and Shift-marking 1,000 rows
// followed by the mail command, against the e-mail addresses of those rows read bare.
#include "contacts/frmprincipalvinculari.h"
#include "contacts/neighbours.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "lookup/armaconsultatop.h"
#include "lookup/gclscons.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitecollation.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/ado/sqlite/sqlitelengthchecks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Rows = 50000;

void fill(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    ado::sqlite::registerCollation(db);
    ado::sqlite::registerLengthCheck(db);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                     "('DATOS', 'TopConsArt', '1000');", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, "
                           "Localidad, Telefono, email) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (int i = 1; i <= Rows; ++i) {
        const QByteArray name = "Contacto " + QByteArray::number((i * 7919) % Rows);
        const QByteArray street = "Calle " + QByteArray::number(i);
        const QByteArray phone = "351-" + QByteArray::number(i);
        const QByteArray mail = "c" + QByteArray::number(i) + "@ejemplo.com.ar";
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, street.constData(), int(street.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, "Córdoba", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, phone.constData(), int(phone.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, mail.constData(), int(mail.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double bare(const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    ado::Recordset rs;
    rs.open(sql, gDB_Dll().gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            rs.field(i).value();
    }
    return msSince(timer);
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

    DB_Dll &db = gDB_Dll();
    db.OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=")
                                     + file + QStringLiteral(";UId=b;Pwd=b;"),
                       false, false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    Lib_ClsCons3 &cons = gClsCons();
    cons.gRutaMascaraConsultas = dir.filePath(QStringLiteral("CONSULTAS.XQJ"));
    cons.gUsarMascarasConsultas = true;
    cons.CreaMascarasDefault();

    QElapsedTimer timer;
    timer.start();
    FrmPrincipalVinculari lista;
    lista.show();
    app.processEvents();
    const double open = msSince(timer);
    QString tabla = QStringLiteral("MA_VINCULARI"), orden = QStringLiteral("Nombre_y_Apellido");
    const double openBare = bare(ArmaConsultaTop(tabla, orden));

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
    const double mail = msSince(timer);

    const GridModel &m = lista.KqDbGridA1->grilla();
    const int clave = lista.IndexCol(QStringLiteral("idContacto"));
    QStringList numeros;
    for (int r = 1; r <= marcar && r < m.Rows(); ++r)
        numeros.append(m.TextMatrix(r, clave).trimmed());
    const double mailBare = bare(QStringLiteral("SELECT IdContacto, email FROM MA_VINCULARI "
                                                "WHERE IdContacto IN (")
                                 + numeros.join(u',') + u')');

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
