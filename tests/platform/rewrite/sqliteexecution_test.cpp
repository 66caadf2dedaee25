#include "memorydatabase.h"

#include <gtest/gtest.h>

// The rewritten texts run on SQLite and give what SQL Server gives for them.

namespace {

using Texts = std::vector<std::string>;

// One column of the rows as texts ("NULL" for a null), readable in a failure message.
Texts column(const std::vector<QVariantList> &rows, int c = 0)
{
    Texts values;
    for (const QVariantList &row : rows)
        values.push_back(row.value(c).isNull() ? "NULL" : row.value(c).toString().toStdString());
    return values;
}

Texts row(const std::vector<QVariantList> &rows, int r = 0)
{
    Texts values;
    for (const QVariant &value : rows.at(r))
        values.push_back(value.isNull() ? "NULL" : value.toString().toStdString());
    return values;
}

// The grid's page query over the contact list, built as the grid builds it.
QString gridPage(int pageSize, int page, const QString &where, const QString &orderBy)
{
    const int skipped = pageSize * page - pageSize;
    return QStringLiteral("SELECT   [Nombre_y_Apellido], idContacto  FROM (SELECT TOP %1 *  FROM "
                          "MA_VINCULARI WHERE idContacto NOT IN (SELECT TOP %2 idContacto FROM "
                          "MA_VINCULARI ")
               .arg(pageSize)
               .arg(skipped)
        + where + u' ' + orderBy + QStringLiteral(")  ") + orderBy + ") AS Paginacion " + where
        + u' ' + orderBy;
}

class Contacts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.runRewritten("CREATE TABLE dbo.MA_VINCULARI (idContacto int IDENTITY(1,1) NOT NULL, "
                        "Nombre_y_Apellido nvarchar(100) NULL, Alta datetime NULL)");
        QString batch = "BEGIN TRANSACTION ";
        for (int i = 1; i <= 120; ++i) {
            batch += QStringLiteral("\rINSERT INTO MA_VINCULARI (Nombre_y_Apellido, Alta) "
                                    "VALUES ('N%1', '%2/12/2024')")
                         .arg(i, 3, 10, QChar(u'0'))
                         .arg(i % 28 + 1);
        }
        db.runRewritten(batch);
        db.runRewritten("COMMIT TRANSACTION");
    }

    MemoryDatabase db;
};

TEST_F(Contacts, GridPagesFollowTheOrderAndSkipThePagesBefore)
{
    const QString order = QStringLiteral(" ORDER BY Nombre_y_Apellido DESC ");
    const Texts first = column(db.runRewritten(gridPage(50, 1, "", order)), 1);
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first.front(), "120");
    EXPECT_EQ(first.back(), "71");
    const Texts third = column(db.runRewritten(gridPage(50, 3, "", order)), 1);
    ASSERT_EQ(third.size(), 20u);
    EXPECT_EQ(third.front(), "20");
    EXPECT_EQ(third.back(), "1");
}

TEST_F(Contacts, GridSearchOfADateFindsTheStoredDates)
{
    for (const char *date : {"5/12/2024", "2024-12-05", "2024-12-05T00:00:00"}) {
        SCOPED_TRACE(date);
        const Texts found = column(
            db.runRewritten(gridPage(200, 1, QStringLiteral(" where [Alta] = '%1'").arg(date),
                                     "")),
            1);
        EXPECT_EQ(found, (Texts{"4", "32", "60", "88", "116"}));
    }
}

TEST_F(Contacts, DayFirstRangesCompareAsDates)
{
    db.runRewritten("INSERT INTO MA_VINCULARI (Nombre_y_Apellido, Alta) "
                    "VALUES ('Enero', '02/01/2025 08:00:00')");
    const auto inDecember = db.runRewritten(
        "SELECT COUNT(*) FROM MA_VINCULARI WHERE Alta >= '01/12/2024' "
        "AND Alta <= '31/12/2024 23:59:59'");
    EXPECT_EQ(inDecember.at(0).at(0).toInt(), 120);
}

TEST(TextComparisons, IgnoreLetterCaseAndTrailingBlanksAsSqlServerDoes)
{
    MemoryDatabase db;
    db.runRewritten("CREATE TABLE dbo.MA_VINCULARI (idContacto varchar(10) NOT NULL, "
                    "Nombre_y_Apellido nvarchar(100) NULL)");
    db.runRewritten("INSERT INTO MA_VINCULARI VALUES ('ABC ', 'Juan')\r"
                    "INSERT INTO MA_VINCULARI VALUES ('x', 'Pedro')");
    const char *lookUps[] = {
        "SELECT TOP 1 * FROM MA_VINCULARI with(nolock)  WHERE LTRIM(RTRIM(idContacto)) ='abc'",
        "SELECT * FROM MA_VINCULARI WHERE UPPER(idContacto) IN ('abc', 'y')",
        "SELECT * FROM MA_VINCULARI WHERE LTRIM(Nombre_y_Apellido) BETWEEN 'j' AND 'k'",
        "SELECT * FROM MA_VINCULARI WHERE CASE LTRIM(idContacto) WHEN 'abc' THEN 1 END = 1",
    };
    for (const char *lookUp : lookUps) {
        SCOPED_TRACE(lookUp);
        EXPECT_EQ(column(db.runRewritten(lookUp), 1), Texts{"Juan"});
    }
    EXPECT_EQ(column(db.runRewritten("SELECT CASE WHEN 'ab1' = 'AB1 ' THEN 1 ELSE 0 END")),
              Texts{"1"});
    EXPECT_EQ(column(db.runRewritten("SELECT CASE WHEN 'ab1' = 'áb1' THEN 1 ELSE 0 END")),
              Texts{"0"});
}

TEST(TextComparisons, ColumnsTheProgramCreatesCompareWithTheCollation)
{
    MemoryDatabase db;
    db.runRewritten("CREATE TABLE T (Codigo int NOT NULL)");
    db.runRewritten("ALTER TABLE dbo.T ADD Nombre nvarchar(max) Null ");
    db.runRewritten("INSERT INTO T VALUES (1, 'Juan')\rINSERT INTO T VALUES (2, 'JUAN  ')");
    EXPECT_EQ(column(db.run("SELECT COUNT(DISTINCT Nombre) FROM T")), Texts{"1"});
    EXPECT_EQ(column(db.run("SELECT COUNT(*) FROM T a JOIN T b ON a.Nombre = b.Nombre")),
              Texts{"4"});
}

TEST(Identity, OneRowWithTheLastIdWhateverTheTableHolds)
{
    MemoryDatabase db;
    db.runRewritten("CREATE TABLE AUX_MV_CPTE (ID int IDENTITY(1,1) NOT NULL, "
                    "USUARIO nvarchar(50) NULL)");
    for (int i = 0; i < 3; ++i)
        db.runRewritten("INSERT INTO Aux_MV_Cpte (Usuario) VALUES ('PC1|ana')");
    const QString read = QStringLiteral("SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE");
    EXPECT_EQ(column(db.runRewritten(read)), Texts{"3"});
    db.runRewritten("DELETE Aux_MV_Cpte where USUARIO = 'PC1|ana' ");
    EXPECT_EQ(column(db.runRewritten(read)), Texts{"3"});
}

TEST(FamilyTree, EachFamilyNamesItsParentThroughTheCorrelatedTop)
{
    MemoryDatabase db;
    db.run("CREATE TABLE V_TA_FAMILIAS (IdFamilia TEXT, Descripcion TEXT)");
    db.runRewritten("INSERT INTO V_TA_FAMILIAS VALUES ('01', 'Bebidas');"
                    "INSERT INTO V_TA_FAMILIAS VALUES ('0101', 'Gaseosas');"
                    "INSERT INTO V_TA_FAMILIAS VALUES ('0102', 'Aguas');"
                    "INSERT INTO V_TA_FAMILIAS VALUES ('02', 'Almacen');"
                    "INSERT INTO V_TA_FAMILIAS VALUES ('0201', 'Harinas')");
    const auto rows = db.runRewritten(
        "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, "
        "(SELECT     TOP 1 idfamilia FROM v_ta_familias a  "
        " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
        "Len(LTrim(RTrim(b.IdFamilia)))) "
        " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' "
        "ORDER BY IdFamilia");
    EXPECT_EQ(column(rows, 2), (Texts{"NULL", "01", "01", "NULL", "02"}));
}

TEST(Plus, JoinsTextsAndAddsNumbers)
{
    MemoryDatabase db;
    db.run("CREATE TABLE ma_destinatarios (Nombre TEXT, Apellido TEXT, Cliente TEXT, "
           "Codigo TEXT, Sucursal TEXT, Numero INTEGER, Cantidad INTEGER)");
    db.run("INSERT INTO ma_destinatarios VALUES ('Juan', 'Perez', '  12', 'C1', '1', 4, 3)");
    const auto rows = db.runRewritten(
        "SELECT Nombre + ' ' + Apellido, Cliente + Codigo + Sucursal, Numero + 1, "
        "Numero + Cantidad, Numero * Cantidad + ' u.', CONVERT(NVARCHAR, Numero) + '-' + Codigo "
        "FROM ma_destinatarios");
    EXPECT_EQ(row(rows), (Texts{"Juan Perez", "  12C11", "5", "7", "12 u.", "4-C1"}));
}

TEST(Batches, RunAsOneTransactionEndedApart)
{
    MemoryDatabase db;
    db.run("CREATE TABLE T (A INTEGER)");
    const QString batch = QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES (1)\r"
                                         "INSERT INTO T VALUES (2)\r");
    db.runRewritten(batch);
    db.runRewritten("ROLLBACK TRANSACTION");
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM T").at(0).at(0).toInt(), 0);
    db.runRewritten(batch);
    db.runRewritten("COMMIT TRANSACTION");
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM T").at(0).at(0).toInt(), 2);
}

TEST(Top, LimitsOnlyItsOwnUnionMember)
{
    MemoryDatabase db;
    db.run("CREATE TABLE A (X INTEGER)");
    db.run("CREATE TABLE B (X INTEGER)");
    db.run("INSERT INTO A VALUES (1), (2), (3), (4), (5)");
    db.run("INSERT INTO B VALUES (10), (20), (30)");
    const auto rows = db.runRewritten(
        "SELECT TOP 2 X FROM A UNION ALL SELECT X FROM B UNION ALL SELECT TOP 1 X FROM B "
        "ORDER BY 1 DESC");
    EXPECT_EQ(column(rows), (Texts{"30", "20", "10", "10", "2", "1"}));
}

} // namespace
