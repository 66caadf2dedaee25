#include "database/db_dll.h"

#include "settings/snapshot.h"

#include <gtest/gtest.h>


namespace {

QString sinonimos(const QString &sql, bool admin, bool confidencial)
{
    DB_Dll db;
    db.gEsAdmin = admin;
    const bool previo = gConfidencialidad;
    gConfidencialidad = confidencial;
    const QString r = db.SS_TSinonimos(sql);
    gConfidencialidad = previo;
    return r;
}

} // namespace

TEST(SS_TSinonimos, RewritesByUserAndConfidentiality)
{
    const QString junta = QStringLiteral("SELECT A.Codigo FROM MA_CUENTAS A INNER JOIN "
                                         "MV_ASIENTOS M ON M.Cuenta = A.Codigo WHERE 1 = 1");
    struct Case { QString sql; bool admin; bool confidencial; QString result; };
    const QList<Case> cases = {
        {QStringLiteral("SELECT * FROM @Admin_MV_ASIENTOS WHERE X = 1"), true, true,
         QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE X = 1")},
        {QStringLiteral("SELECT * FROM MA_CUENTAS WHERE X = 1"), true, true,
         QStringLiteral("SELECT * FROM MA_CUENTAS WHERE X = 1")},
        {junta, false, true,
         QStringLiteral("SELECT A.Codigo FROM SS_MA_CUENTAS A INNER JOIN SS_MV_ASIENTOS M ON "
                        "M.Cuenta = A.Codigo WHERE 1 = 1")},
        {junta, false, false, junta},
        {QStringLiteral("SELECT * FROM @Admin_MV_ASIENTOS M, MA_CUENTAS C WHERE 1=1"), false,
         true, QStringLiteral("SELECT * FROM MV_ASIENTOS M, MA_CUENTAS C WHERE 1=1")},
        {QStringLiteral("SELECT * FROM @Admin_MV_ASIENTOS M, MA_CUENTAS C WHERE 1=1"), false,
         false, QStringLiteral("SELECT * FROM MV_ASIENTOS M, MA_CUENTAS C WHERE 1=1")},
        {QStringLiteral("select * from ma_cuentas where x=1"), false, true,
         QStringLiteral("select * from SS_MA_CUENTAS where x=1")},
        {QStringLiteral("SELECT * FROM MA_CUENTAS"), false, true,
         QStringLiteral("SELECT * FROM MA_CUENTAS")},
        {QStringLiteral("SELECT (MA_CUENTAS.A),MA_CUENTAS.B FROM MA_CUENTAS , V_TA_CAJAS X"),
         false, true,
         QStringLiteral("SELECT (SS_MA_CUENTAS.A),SS_MA_CUENTAS.B FROM SS_MA_CUENTAS , "
                        "SS_V_TA_CAJAS X")},
        // Only the listed neighbours mark a table name.
        {QStringLiteral("SELECT * FROM T,V_TA_CAJAS WHERE 1"), false, true,
         QStringLiteral("SELECT * FROM T,V_TA_CAJAS WHERE 1")},
        {QStringLiteral("{MA_CUENTAS.Codigo} = 'x'"), false, true,
         QStringLiteral("{SS_MA_CUENTAS.Codigo} = 'x'")},
        {QStringLiteral("SELECT * FROM AC_CUENTASDIARIO_CCOSTO A, AC_CUENTASDIARIO B WHERE 1"),
         false, true,
         QStringLiteral("SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO A, SS_AC_CUENTASDIARIO B "
                        "WHERE 1")},
        {QStringLiteral("SELECT * FROM V_TA_DEPOSITO D, V_TA_FAMILIAS F WHERE 1"), false, true,
         QStringLiteral("SELECT * FROM SS_V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F WHERE 1")},
        {QStringLiteral("SELECT * FROM @admin_V_TA_FAMILIAS F, MA_CUENTAS C WHERE 1"), false,
         true, QStringLiteral("SELECT * FROM V_TA_FAMILIAS F, MA_CUENTAS C WHERE 1")},
        // A value is never rewritten, nor does it decide which table is read.
        {QStringLiteral("SELECT * FROM MA_CUENTAS WHERE D LIKE '% @Admin_x MA_CUENTAS %' "
                        "OR D = 'it''s V_TA_CAJAS ' ORDER BY D"),
         false, true,
         QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE D LIKE '% @Admin_x MA_CUENTAS %' "
                        "OR D = 'it''s V_TA_CAJAS ' ORDER BY D")},
        {QStringLiteral("SELECT [O'Neil] FROM MA_CUENTAS WHERE D = ' MA_CUENTAS '"), false,
         true, QStringLiteral("SELECT [O'Neil] FROM SS_MA_CUENTAS WHERE D = ' MA_CUENTAS '")},
        {QStringLiteral("SELECT * FROM MA_CUENTAS WHERE D = 'MV_ASIENTOS'"), false, false,
         QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE D = 'MV_ASIENTOS'")},
        {QStringLiteral("SELECT * FROM @Admin_MV_ASIENTOS WHERE D = '@Admin_'"), true, true,
         QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE D = '@Admin_'")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sinonimos(c.sql, c.admin, c.confidencial), c.result) << c.sql.toStdString();
}
