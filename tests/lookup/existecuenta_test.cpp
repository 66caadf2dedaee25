/*
 * Checks ExisteCuenta, which finds an account by its main or its alternative code. The opcional
 * flag says which of the two to try first, and both the code and the flag are rewritten by the
 * call. The recordset stays open afterwards, on the account or at its end when nothing was found,
 * and can be made updatable.
 */
#include "tests/support/dbdll/dbtest.h"

#include "lookup/existecuenta.h"

namespace {

class CuentaTest : public DbTest
{
protected:
    CuentaTest()
    {
        // 900 is both the main code of Banco and the alternative code of Caja, so the order of the
        // two searches decides which one is found.
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, Descripcion, CodigoOpcional) VALUES "
            "('100', 'Caja', '900'), ('900', 'Banco', NULL), ('200', 'Proveedor', 'ALT-1'),"
            "('O''K', 'Comilla', NULL);"));
    }
};

} // namespace

TEST_F(CuentaTest, CodeAndAlternativeCode)
{
    struct Caso
    {
        const char *codigo;
        bool opcional;
        bool hallada;
        const char *codigoDespues;
        bool opcionalDespues;
        const char *descripcion;
    };
    // When the alternative code matches, the main code comes back: ALT-1 turns into 200 and the
    // flag becomes true. The flag stays true for 200, although that was found by its main code.
    const Caso casos[] = {
        {"900", false, true, "900", false, "Banco"},   // main code first
        {"900", true, true, "100", true, "Caja"},      // alternative code first
        {"ALT-1", false, true, "200", true, "Proveedor"},
        {"200", true, true, "200", true, "Proveedor"},
        {"nada", false, false, "nada", false, nullptr},
        {"O'K", false, true, "O'K", false, "Comilla"},
        {"x' OR '1'='1", true, false, "x' OR '1'='1", true, nullptr},
    };
    for (const Caso &c : casos) {
        QString codigo = QString::fromLatin1(c.codigo);
        bool opcional = c.opcional;
        ado::Recordset rs;
        EXPECT_EQ(ExisteCuenta(codigo, &rs, true, opcional), c.hallada) << c.codigo;
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigoDespues)) << c.codigo;
        EXPECT_EQ(opcional, c.opcionalDespues) << c.codigo;
        // Open even when nothing was found, so a caller can test eof() without checking the state
        // first.
        ASSERT_EQ(rs.state(), ado::adStateOpen);
        if (c.descripcion)
            EXPECT_EQ(rs.value(QStringLiteral("Descripcion")).toString(),
                      QString::fromLatin1(c.descripcion));
        else
            EXPECT_TRUE(rs.eof());
    }
}

TEST_F(CuentaTest, AnUpdatableRecordsetCanBeEdited)
{
    QString codigo = QStringLiteral("100");
    bool opcional = false;
    ado::Recordset rs;
    // false as third argument asks for a recordset that can be edited; the change must reach the
    // table through update().
    ASSERT_TRUE(ExisteCuenta(codigo, &rs, false, opcional));
    rs.setValue(QStringLiteral("Descripcion"), QStringLiteral("Caja chica"));
    rs.update();
    EXPECT_EQ(count(QStringLiteral("MA_CUENTAS"), QStringLiteral("Descripcion = 'Caja chica'")), 1);
}
