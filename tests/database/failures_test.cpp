// Failures the database object handles itself still reach its caller: each one it does not
// recover from is counted and kept, whether an operator answered its box or nobody watches.
#include "platform/ado/exception.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

class Failures : public DbTest
{
protected:
    Failures()
    {
        db.gEsAdmin = true;
        tdb.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES "
                                "('1', 'uno')"));
    }
};

// One call of each operation on a table that does not exist, and the boxes it shows when
// watched: the look-ups go on after Ignore and meet their unopened recordset again.
struct Llamada
{
    const char *nombre;
    int preguntas;
    std::function<void(DB_Dll &)> llamar;
};
const Llamada llamadas[] = {
    {"AbrirRecordset", 1,
     [](DB_Dll &db) {
         ado::Recordset rs;
         db.AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs);
     }},
    {"DatosTabla", 3,
     [](DB_Dll &db) {
         db.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"),
                       QStringLiteral("Descripcion"), QStringLiteral("CODIGO"));
     }},
    {"ExisteEnTabla", 3,
     [](DB_Dll &db) {
         db.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"),
                          QStringLiteral("CODIGO"));
     }},
    {"ExisteEnTablaST", 3,
     [](DB_Dll &db) {
         db.ExisteEnTablaST(QStringLiteral("NO_EXISTE"), QStringLiteral("1"),
                            QStringLiteral("CODIGO"));
     }},
    {"EjecutaConsultaSQL", 0,
     [](DB_Dll &db) { db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM NO_EXISTE")); }},
};

} // namespace

// Answered Ignore at every box, or unattended (no box; the log says Ignore where a box would
// have asked): each call counts one failure, the missing table's.
TEST_F(Failures, EveryHandledFailureIsCountedAttendedOrNot)
{
    for (const bool desatendido : {false, true}) {
        for (const Llamada &c : llamadas) {
            ScriptedDialogs dialogs;
            if (!desatendido)
                for (int i = 0; i < c.preguntas; ++i)
                    dialogs.answer(ui::AnswerIgnore);
            DB_Dll::Desatendido sinPreguntas(db, desatendido);
            const int antes = db.fallas();
            const qsizetype logAntes = log().size();
            c.llamar(db);
            EXPECT_EQ(db.fallas(), antes + 1) << c.nombre << desatendido;
            EXPECT_TRUE(db.ultimaFalla().description.contains(QStringLiteral("NO_EXISTE")))
                << c.nombre << desatendido;
            EXPECT_EQ(dialogs.asked().size(), desatendido ? 0 : c.preguntas) << c.nombre;
            if (desatendido)
                EXPECT_EQ(log().mid(logAntes).count("Ignorar"), c.preguntas) << c.nombre;
        }
    }
    EXPECT_FALSE(db.desatendido());
}

// A failure the operator retries into success leaves nothing behind.
TEST_F(Failures, ARetryThatSucceedsIsNoFailure)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerRetry);
    faults.failNextExecution(ado::Error{int(0x80004005), QStringLiteral("ocupado"), QString(),
                                   QStringLiteral("HY000"), 1205});
    const int antes = db.fallas();
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
    EXPECT_EQ(rs.state(), ado::adStateOpen);
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(db.fallas(), antes);
}

// Unattended, a server that stays away is given up: nothing asks, the program goes on, and the
// caller sees the failure.
TEST_F(Failures, UnattendedServerThatStaysAwayIsGivenUp)
{
    ScriptedDialogs dialogs;
    DB_Dll::Desatendido sinPreguntas(db);
    faults.serverDown();
    for (const Llamada &c : llamadas) {
        const int antes = db.fallas();
        EXPECT_NO_THROW(c.llamar(db)) << c.nombre;
        EXPECT_EQ(db.fallas(), antes + 1) << c.nombre;
    }
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_FALSE(dialogs.terminated());
}
