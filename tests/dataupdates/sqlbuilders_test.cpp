#include "platform/ado/exception.h"
#include "settings/globals.h"
#include "dataupdates/sqlbuilders.h"
#include "database/db_dll.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ado::Exception &e) {
        return e.number();
    }
    return 0;
}

TEST(AgregaCampoSQL, RemovesApostrophesAndMakesLiterals)
{
    QString valor = QStringLiteral("D'Angelo");
    AgregaCampoSQL(QStringLiteral("Nombre"), valor, QStringLiteral("'"), true);
    EXPECT_EQ(valor, QStringLiteral("DAngelo"));
    ASSERT_EQ(gCamposSQL.size(), 1);
    EXPECT_EQ(gCamposSQL[0].Campo, QStringLiteral("Nombre"));
    EXPECT_EQ(gCamposSQL[0].Valor, QStringLiteral("'DAngelo'"));

    // A value that tries to close its literal early stays one literal.
    AgregaCampoSQL(QStringLiteral("Obs"), QStringLiteral("x'); DELETE FROM T; --"),
                   QStringLiteral("'"), false);
    AgregaCampoSQL(QStringLiteral("Importe"), QStringLiteral("12,5"), QStringLiteral("@"), false);
    AgregaCampoSQL(QStringLiteral("Baja"), QStringLiteral("null"), QStringLiteral("@"), false);
    AgregaCampoSQL(QStringLiteral("Nota"), QStringLiteral("Null"), QStringLiteral("'"), false);
    ASSERT_EQ(gCamposSQL.size(), 5);
    EXPECT_EQ(gCamposSQL[1].Valor, QStringLiteral("'x); DELETE FROM T; --'"));
    EXPECT_EQ(gCamposSQL[2].Valor, QStringLiteral("12.5"));
    EXPECT_EQ(gCamposSQL[3].Valor, QStringLiteral("Null"));
    EXPECT_EQ(gCamposSQL[4].Valor, QStringLiteral("Null"));
}

TEST(ArmaSentenciaSQL, BuildsUpdatesAndInsertsFollowedByAnEmptyElement)
{
    QStringList sentencias{QString()};
    AgregaCampoSQL(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), true);
    AgregaCampoSQL(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("@"), false);
    ArmaSentenciaSQL(gCamposSQL, sentencias, QStringLiteral("T"), false);
    const QString insert = QStringLiteral("INSERT INTO T (A,B) VALUES ('x',2)");
    EXPECT_EQ(sentencias, QStringList({QString(), insert, QString()}));
    EXPECT_EQ(gCamposSQL.size(), 1);
    EXPECT_TRUE(gCamposSQL[0].Campo.isEmpty());

    AgregaCampoSQL(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("'"), true);
    AgregaCampoSQL(QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("@"), false);
    QString condicion = QStringLiteral("idcontacto = 7");
    ArmaSentenciaSQL(gCamposSQL, sentencias, QStringLiteral("T"), true, condicion, true);
    EXPECT_EQ(condicion, QStringLiteral(" WHERE idcontacto = 7"));
    EXPECT_EQ(sentencias.at(3),
              QStringLiteral("UPDATE T SET A = 'y',B = 3  WHERE idcontacto = 7"));
    EXPECT_EQ(gCamposSQL.size(), 2);   // kept for the next statement

    QString conWhere = QStringLiteral("a where b = 1");
    ArmaSentenciaSQL(gCamposSQL, sentencias, QStringLiteral("T"), true, conWhere, false);
    EXPECT_EQ(conWhere, QStringLiteral("a where b = 1"));
    EXPECT_EQ(sentencias.size(), 7);
}

TEST(ArmaSentenciaSQL, ListsThatWereNeverDimensionedFailWithErrorNine)
{
    QStringList noList;
    AgregaCampoSQL(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), true);
    EXPECT_EQ(errorOf([&] { ArmaSentenciaSQL(gCamposSQL, noList, QStringLiteral("T"), false); }),
              9);

    QString head = QStringLiteral(" INSERT INTO T ");
    AgregaValoresSQL(head, gCamposSQL, true);
    EXPECT_EQ(head, QStringLiteral(" INSERT INTO T (A) VALUES ('x')"));
    EXPECT_TRUE(gCamposSQL.isEmpty());
    EXPECT_EQ(errorOf([] {
                  AgregaCampoSQL(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"),
                                 false);
              }),
              9);
}

TEST(AdaptaSQL, RewritesTopAndLenOnOracleOnly)
{
    DB_Dll &db = gDB_Dll();
    const QString saved = db.textoConexion();
    const QString top = QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) ");
    db.setConnString(QStringLiteral("Provider=SQLOLEDB;Data Source=SRV"));
    EXPECT_EQ(AdaptaSQL(top), top);
    EXPECT_EQ(AdaptaSQL(QStringLiteral("len")), QStringLiteral("len"));

    db.setConnString(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORA"));
    EXPECT_EQ(AdaptaSQL(top), QStringLiteral("Select  *  from Control_Acceso  with(nolock) "
                                             " WHERE ROWNUM <=  1 "));
    EXPECT_EQ(AdaptaSQL(QStringLiteral("select top 10 * from T")),
              QStringLiteral("select  *  from T WHERE ROWNUM <=  10 "));
    EXPECT_EQ(AdaptaSQL(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptaSQL(QStringLiteral("select a from T")), QStringLiteral("select a from T"));
    EXPECT_EQ(errorOf([] { AdaptaSQL(QStringLiteral("select top 5 a from T")); }), 5);
    db.setConnString(saved);
}

} // namespace
