#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/sqlitedriver.h"
#include "platform/ado/sqlite/plans/pageplan.h"
#include "platform/ado/sqlite/plans/speedplans.h"
#include "platform/ado/sqlite/sqliteschema.h"
#include "platform/ado/sqlite/rewrite/schema.h"
#include "tests/platform/ado/plannedtext.h"
#include "tests/support/db/rows.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/db/plansswitch.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace ado;
using namespace Qt::Literals::StringLiterals;

namespace {

// The grid's page, as it writes it for SQL Server: `condition` is the base query's WHERE part
// with the search; `after` what follows the NOT IN (" and <search>" when all pages are
// searched); `where` what follows the derived table.
QString page(int size, int number, const QString &condition, const QString &after,
             const QString &order)
{
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
    return QStringLiteral("SELECT  [Nombre_y_Apellido], [idContacto]  FROM (SELECT TOP %1 *  "
                          "FROM MA_VINCULARI WHERE idContacto NOT IN (SELECT TOP %2 idContacto "
                          "FROM MA_VINCULARI %3 %4) %5 %4) AS Paginacion %3 %4")
        .arg(size)
        .arg(size * number - size)
        .arg(where, order, after);
}

// The statement as written: the rewrite's texts run straight on SQLite, past the engine.
QList<int> keysAsWritten(sqlite3 *db, const QString &sql)
{
    const rewrite::Schema schema = sqlite::schemaOnDemand(db);
    QList<int> keys;
    for (const QString &text : rewriteForSqlite(sql, &schema)) {
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &stmt, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db) << "\n" << qPrintable(text);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            keys << sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
    }
    return keys;
}

// The order with the key after it, descending when every column descends: the order the
// plan gives, in which the statement as written has no ties left.
QString orderWithKey(const QString &order)
{
    const bool descending = order.count(QStringLiteral("desc"), Qt::CaseInsensitive)
        == order.count(u',') + 1;
    return order.trimmed() + QStringLiteral(", idContacto") + (descending ? u" DESC "_s : u" "_s);
}

// What SQLite's EXPLAIN QUERY PLAN says of a SQLite text, a line per step.
QString queryPlan(sqlite3 *db, const QString &text)
{
    sqlite3_stmt *stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + text).toUtf8().constData(), -1,
                                 &stmt, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    QString detail;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        detail += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)))
            + u'\n';
    sqlite3_finalize(stmt);
    return detail;
}

class RawConnection
{
public:
    explicit RawConnection(const QString &file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite::SqliteDriver::prepareConnection(db);
    }
    ~RawConnection() { sqlite3_close_v2(db); }
    sqlite3 *db = nullptr;
};

} // namespace

// Names with ties (letter case, trailing blanks, NULL) in an order that is not the key order.
class GridPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *names[] = {"Bea",  "ana",  "Ana ", "Beá", "NULL", "ana", "Cid", "bea",
                               "NULL", "ÁNA", "Ana", "cid", "Bea", "ana", "Dora", "Ana"};
        QString insert = QStringLiteral("INSERT INTO MA_VINCULARI (IdContacto, "
                                        "Nombre_y_Apellido, Localidad) VALUES ");
        int id = 100;
        for (const char *name : names) {
            const QString value = qstrcmp(name, "NULL") == 0
                ? QStringLiteral("NULL")
                : u'\'' + QString::fromUtf8(name) + u'\'';
            insert += QStringLiteral("(%1, %2, '%3'),").arg(id).arg(value).arg(id % 3);
            id -= 7;  // keys falling while the names repeat
        }
        insert.chop(1);
        db.exec(insert);
    }

    TestDatabase db;
};

// Every order of plain columns takes the plan: each row on exactly one page, ties in key order,
// the rows the statement as written gives once the key breaks its ties.
TEST_F(GridPages, EveryRowOnOnePageTiesByKey)
{
    PlansSwitch plans(true);
    RawConnection raw(db.path());
    // A table read of its own or an index may serve each order; with the extra index on
    // Localidad and the name, SQLite walks it for the orders by Localidad, ties in name order.
    sqlite3_exec(raw.db,
                 "CREATE INDEX IX_Localidad_Nombre ON MA_VINCULARI (Localidad COLLATE CI_AS, "
                 "Nombre_y_Apellido COLLATE CI_AS)",
                 nullptr, nullptr, nullptr);
    struct Shape
    {
        QString condition;
        QString after;
    };
    const QString everyColumn = QStringLiteral(
        "(CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE '%a%' OR CONVERT(NVARCHAR,[Localidad]) "
        "LIKE '%a%' OR CONVERT(NVARCHAR,[IdContacto]) LIKE '%a%')");
    const QString name = QStringLiteral("CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE '%a%'");
    const Shape shapes[] = {
        {},
        // The search box over every column of the page.
        {everyColumn, u" and "_s + everyColumn},
        {name, u" and "_s + name},
        {u"Localidad = '1' AND "_s + name, u" and "_s + name + u" and Localidad = '1'"_s},
    };
    const char *orders[] = {" ORDER BY Nombre_y_Apellido ", " Order by [Nombre_y_Apellido] Asc ",
                            " Order by [Nombre_y_Apellido] Desc ", " Order by [Localidad] Asc ",
                            " Order by [Localidad] Desc ",
                            " Order by [Localidad] Asc , [Nombre_y_Apellido] Desc ",
                            " Order by [idContacto] Desc "};
    for (const char *order : orders) {
        for (const Shape &shape : shapes) {
            for (int size : {1, 4}) {
                QList<int> all;
                for (int number = 1; number <= 17 / size + 2; ++number) {
                    const QString sql = page(size, number, shape.condition, shape.after,
                                             QString::fromUtf8(order));
                    const QString total = page(size, number, shape.condition, shape.after,
                                               orderWithKey(QString::fromUtf8(order)));
                    SCOPED_TRACE(sql.toStdString());
                    EXPECT_FALSE(sqlite::PagePlan::cheaper(sql, raw.db).isEmpty());
                    const QList<int> keys = rows::keysOf(db.connection(), sql, 1);
                    EXPECT_EQ(keys, keysAsWritten(raw.db, total));
                    all += keys;
                }
                // Every row of the search once, over the pages, ties included.
                EXPECT_EQ(QSet<int>(all.begin(), all.end()).size(), all.size());
                const QString count = QStringLiteral("SELECT COUNT(*), 0 FROM MA_VINCULARI ")
                    + (shape.condition.isEmpty() ? QString() : u"WHERE "_s + shape.condition);
                Recordset rs = db.connection().execute(count);
                EXPECT_EQ(all.size(), rs.field(0).value().toInt());
            }
        }
    }
}

TEST_F(GridPages, OtherShapesRunAsWritten)
{
    RawConnection raw(db.path());
    const QString like = QStringLiteral("CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE '%a%'");
    const QString byName = QStringLiteral(" ORDER BY Nombre_y_Apellido ");
    const QString cases[] = {
        // A search of the current page only: the rows after the NOT IN are not narrowed.
        page(3, 2, like, QString(), byName),
        // An order that is no list of plain columns, or none at all.
        page(3, 2, QString(), QString(),
             QStringLiteral(" ORDER BY Nombre_y_Apellido COLLATE BINARY ")),
        page(3, 2, QString(), QString(), QStringLiteral(" ORDER BY upper(Localidad) ")),
        page(3, 2, QString(), QString(), QString()),
        // An OR that AND does not split.
        page(3, 2, QStringLiteral("Localidad = '1' OR Localidad = '2'"),
             QStringLiteral(" and Localidad = '1' OR Localidad = '2'"), byName),
        // A key that is not the rowid.
        QStringLiteral("SELECT * FROM (SELECT TOP 3 *  FROM MA_VINCULARI WHERE "
                       "Nombre_y_Apellido NOT IN (SELECT TOP 3 Nombre_y_Apellido FROM "
                       "MA_VINCULARI ORDER BY Nombre_y_Apellido) ORDER BY Nombre_y_Apellido) "
                       "AS Paginacion"),
    };
    for (const QString &sql : cases) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(sqlite::PagePlan::cheaper(sql, raw.db).isEmpty());
    }
}

// The plan reads only the columns the rest of the statement names: the list's page then comes
// from the name index alone. A statement that may read a column without naming it keeps them all.
TEST_F(GridPages, CheaperPlanReadsTheNamedColumnsOnly)
{
    RawConnection raw(db.path());
    const QString listPage = QStringLiteral(
        "SELECT  [Nombre_y_Apellido], [Domicilio], [Localidad], [Telefono], idContacto  FROM "
        "(SELECT TOP 4 *  FROM MA_VINCULARI WHERE idContacto NOT IN (SELECT TOP 8 idContacto "
        "FROM MA_VINCULARI ORDER BY Nombre_y_Apellido) ORDER BY Nombre_y_Apellido) AS "
        "Paginacion ORDER BY Nombre_y_Apellido");
    const QString plan = sqlite::PagePlan::cheaper(listPage, raw.db);
    EXPECT_TRUE(plan.contains(u"(SELECT [IdContacto], [Nombre_y_Apellido], [Domicilio], "
                              "[Localidad], [Telefono] FROM MA_VINCULARI ORDER BY"))
        << plan.toStdString();
    const rewrite::Schema schema = sqlite::readSchema(raw.db);
    const QString detail = queryPlan(raw.db, rewriteForSqlite(plan, &schema).join(u';'));
    sqlite3_stmt *stmt = nullptr;
    EXPECT_TRUE(detail.contains(u"USING COVERING INDEX IX_MA_VINCULARI_Lista"))
        << detail.toStdString();

    // The rows, every column, are those of the statement as written, run on the index.
    QList<QStringList> asWritten;
    for (QString written : rewriteForSqlite(listPage, &schema)) {
        written.replace(QRegularExpression(QStringLiteral("FROM MA_VINCULARI\\b")),
                        QStringLiteral("FROM MA_VINCULARI INDEXED BY IX_MA_VINCULARI_Nombre"));
        ASSERT_EQ(sqlite3_prepare_v2(raw.db, written.toUtf8().constData(), -1, &stmt, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                row << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                            ? u"NULL"_s
                            : QString::fromUtf8(
                                  reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))));
            asWritten << row;
        }
        sqlite3_finalize(stmt);
    }
    const QList<QStringList> read = rows::cells(db.connection(), listPage);
    EXPECT_EQ(read.size(), 4);
    EXPECT_EQ(read, asWritten);

    // The first page is read from the index as it stands; only its own rows are sorted again,
    // ties by key.
    QString first = listPage;
    first.replace(u"SELECT TOP 8"_s, u"SELECT TOP 0"_s);
    const QString firstPlan = queryPlan(
        raw.db, rewriteForSqlite(sqlite::PagePlan::cheaper(first, raw.db), &schema).join(u';'));
    EXPECT_TRUE(firstPlan.contains(
        u"\nSCAN MA_VINCULARI USING COVERING INDEX IX_MA_VINCULARI_Lista\nSCAN Paginacion\n"_s))
        << firstPlan.toStdString();

    const QString cases[] = {
        QStringLiteral("SELECT * FROM (SELECT TOP 4 *  FROM MA_VINCULARI WHERE idContacto NOT IN "
                       "(SELECT TOP 8 idContacto FROM MA_VINCULARI ORDER BY Nombre_y_Apellido) "
                       "ORDER BY Nombre_y_Apellido) AS Paginacion"),
        QStringLiteral("SELECT Paginacion.* FROM (SELECT TOP 4 *  FROM MA_VINCULARI WHERE "
                       "idContacto NOT IN (SELECT TOP 8 idContacto FROM MA_VINCULARI ORDER BY "
                       "Nombre_y_Apellido) ORDER BY Nombre_y_Apellido) AS Paginacion"),
    };
    for (const QString &sql : cases) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(sqlite::PagePlan::cheaper(sql, raw.db).contains(u"(SELECT * FROM"));
    }
}

// The list sorts its page by the page's order once more: there too ties go by the page's key,
// which the page's alias names whatever the select list calls its columns. Any other last
// clause stays as written.
TEST_F(GridPages, LastSortByThePageOrderTiesByKey)
{
    RawConnection raw(db.path());
    const QString derived = QStringLiteral(
        "(SELECT TOP 4 *  FROM MA_VINCULARI WHERE idContacto NOT IN (SELECT TOP 4 idContacto "
        "FROM MA_VINCULARI ORDER BY Nombre_y_Apellido DESC) ORDER BY Nombre_y_Apellido DESC)");
    const struct
    {
        QString sql;
        QString end;
    } cases[] = {
        {"SELECT  [Nombre_y_Apellido], [Localidad] AS idContacto  FROM " + derived
             + " AS Paginacion ORDER BY Nombre_y_Apellido DESC",
         u"ORDER BY Nombre_y_Apellido DESC, Paginacion.idContacto DESC"_s},
        {"SELECT * FROM " + derived + " Paginacion ORDER BY [Nombre_y_Apellido] Desc", 
         u"ORDER BY [Nombre_y_Apellido] Desc, Paginacion.idContacto DESC"_s},
        {"SELECT * FROM " + derived
             + " AS Paginacion WHERE Localidad = '1' ORDER BY Nombre_y_Apellido DESC",
         u"ORDER BY Nombre_y_Apellido DESC, Paginacion.idContacto DESC"_s},
        // Another order stays as written.
        {"SELECT * FROM " + derived + " AS Paginacion ORDER BY Localidad",
         u"AS Paginacion ORDER BY Localidad"_s},
        {"SELECT * FROM " + derived + " AS Paginacion ORDER BY Nombre_y_Apellido",
         u"AS Paginacion ORDER BY Nombre_y_Apellido"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString plan = sqlite::PagePlan::cheaper(c.sql, raw.db);
        EXPECT_TRUE(plan.endsWith(c.end)) << plan.toStdString();
    }
    // The rows of every page, ties in key order.
    PlansSwitch plans(true);
    for (int number = 1; number <= 5; ++number) {
        const QString order = QStringLiteral(" Order by [Nombre_y_Apellido] Desc ");
        const QString sql = page(4, number, QString(), QString(), order);
        const QString total = page(4, number, QString(), QString(), orderWithKey(order));
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(rows::keysOf(db.connection(), sql, 1), keysAsWritten(raw.db, total));
    }
}

// Where no index gives the order, SQLite sorts every row to skip the first ones: a page past
// the middle of the rows is read from the other end instead (the order and the key turned,
// the smaller offset, the page turned back), with the rows counted as the engine runs the
// count. The first two pages are read from the start without counting; a page past the end
// stays as written. The rows of each page are the ones EveryRowOnOnePageTiesByKey checks.
TEST_F(GridPages, PagesPastTheMiddleReadFromTheOtherEnd)
{
    RawConnection raw(db.path());
    QStringList counted;
    const auto count = [&](const QString &countSql) -> qint64 {
        counted << countSql;
        return db.connection().execute(countSql).field(0).value().toLongLong();
    };
    const QString name = QStringLiteral("CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE '%a%'");
    const struct
    {
        int size;
        int number;
        QString condition;  // of the 16 rows, 11 names hold an "a", 3 of them in town 1
        QString order;
        QString read;       // the derived table's order and rows, as the plan writes them
        bool counts;
    } cases[] = {
        {4, 2, {}, u" ORDER BY Nombre_y_Apellido "_s,
         u"ORDER BY Nombre_y_Apellido, idContacto OFFSET 4 ROWS FETCH NEXT 4 ROWS ONLY"_s, false},
        {4, 3, {}, u" ORDER BY Nombre_y_Apellido "_s,
         u"ORDER BY [Nombre_y_Apellido] DESC, idContacto DESC OFFSET 4 ROWS FETCH NEXT 4 ROWS "
         "ONLY) AS kqPagina ORDER BY Nombre_y_Apellido, idContacto)"_s, true},
        {3, 6, {}, u" Order by [Localidad] Asc , [Nombre_y_Apellido] Desc "_s,
         u"SELECT TOP 1 * FROM (SELECT [IdContacto], [Nombre_y_Apellido], [Localidad] FROM "
         "MA_VINCULARI ORDER BY [Localidad] DESC, "
         "[Nombre_y_Apellido], idContacto DESC OFFSET 0 ROWS FETCH NEXT 1 ROWS ONLY) AS "
         "kqPagina ORDER BY [Localidad] Asc , [Nombre_y_Apellido] Desc, idContacto)"_s, true},
        {1, 8, {}, u" Order by [Localidad] Desc "_s,
         u"ORDER BY [Localidad] Desc, idContacto DESC OFFSET 7 ROWS FETCH NEXT 1 ROWS ONLY"_s,
         true},
        {1, 9, {}, u" Order by [Localidad] Desc "_s,
         u"ORDER BY [Localidad], idContacto OFFSET 7 ROWS FETCH NEXT 1 ROWS ONLY) AS kqPagina "
         "ORDER BY [Localidad] Desc, idContacto DESC)"_s, true},
        {4, 5, {}, u" ORDER BY idContacto "_s,
         u"OFFSET 16 ROWS FETCH NEXT 4 ROWS ONLY"_s, true},
        // A search reads the table and sorts what it keeps, from either end.
        {2, 4, name, u" ORDER BY Nombre_y_Apellido "_s,
         u"ORDER BY +[Nombre_y_Apellido] DESC, idContacto DESC OFFSET 3 ROWS FETCH NEXT 2 ROWS "
         "ONLY) AS kqPagina ORDER BY Nombre_y_Apellido, idContacto)"_s, true},
        {1, 3, u"Localidad = '1' AND "_s + name, u" ORDER BY idContacto DESC "_s,
         u"ORDER BY [idContacto] OFFSET 0 ROWS FETCH NEXT 1 ROWS ONLY) AS kqPagina ORDER BY "
         "idContacto DESC)"_s, true},
    };
    for (const auto &c : cases) {
        const QString sql = page(c.size, c.number, c.condition,
                                 c.condition.isEmpty() ? QString() : u" and "_s + c.condition,
                                 c.order);
        SCOPED_TRACE(sql.toStdString());
        counted.clear();
        const QString plan = sqlite::PagePlan::cheaper(sql, raw.db, count);
        EXPECT_TRUE(plan.contains(c.read)) << plan.toStdString();
        EXPECT_EQ(counted.size(), c.counts ? 1 : 0);
    }
    EXPECT_EQ(counted, QStringList{u"SELECT COUNT(*) FROM MA_VINCULARI where Localidad = '1' AND "_s
                                   + name});

    // The engine counts as it runs: the last page of 16 rows, 3 to a page, is one row.
    const rewrite::Schema schema = sqlite::readSchema(raw.db);
    QStringList texts;
    for (const SqliteStatement &statement : sqlite::SpeedPlans::planned(
             page(3, 6, QString(), QString(), u" ORDER BY Nombre_y_Apellido "_s), raw.db,
             [&](const QString &text, const rewrite::StatementPlans *plans) {
                 return rewriteBatch(text, &schema, plans);
             }))
        texts << statement.text;
    EXPECT_TRUE(texts.join(u';').contains(u"DESC LIMIT 1 OFFSET 0)"))
        << texts.join(u';').toStdString();
}

// A grid's search converts every column to NVARCHAR (30 characters when no length is given):
// the quick answer for texts and whole numbers is the general one.
TEST(GridSearch, ConversionsToTextKeepThirtyCharacters)
{
    TestDatabase db;
    const QString exact = QStringLiteral("Nombre de exactamente treinta");  // 29 + "s" below
    db.exec(QStringLiteral("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Fax) VALUES "
                           "(7, 'Ana', NULL), (-12, '%1s', 'ÁÉÍÓÚáéíóú ñÑ ÁÉÍÓÚáéíóú ñÑ ÁÉ'), "
                           "(2147483647, 'Un nombre bastante más largo que treinta', ''), "
                           "(0, NULL, NULL), (-9223372036854775807, NULL, NULL)")
                .arg(exact));
    const QList<QStringList> read = rows::cells(db.connection(), QStringLiteral(
        "SELECT CONVERT(NVARCHAR, IdContacto), CONVERT(NVARCHAR,[Nombre_y_Apellido]), "
        "CONVERT(VARCHAR, Fax), CONVERT(NVARCHAR(3), Nombre_y_Apellido) FROM MA_VINCULARI "
        "ORDER BY IdContacto"));
    const QList<QStringList> expected = {
        {u"-9223372036854775807"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s},
        {u"-12"_s, exact + u's', u"ÁÉÍÓÚáéíóú ñÑ ÁÉÍÓÚáéíóú ñÑ ÁÉ"_s, u"Nom"_s},
        {u"0"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s},
        {u"7"_s, u"Ana"_s, u"NULL"_s, u"Ana"_s},
        {u"2147483647"_s, u"Un nombre bastante más largo q"_s, QString(), u"Un "_s},
    };
    EXPECT_EQ(read, expected);
}

// The search box looks for its text in every column, whatever the column's type: texts to 30
// characters, whole numbers, amounts (style 0: two decimals) and dates (style 0: "Dec 31 2024
// 10:30AM") as CONVERT writes them, accents kept and letter case ignored, and a NULL column
// answered as OR answers it (under NOT, a row with a NULL column and no match is left out).
TEST(GridSearch, EveryColumnAsConvertWritesIt)
{
    TestDatabase db;
    // Through the engine, which stores the dates as dates.
    db.connection().execute(QStringLiteral(
        "CREATE TABLE T_BUSQUEDA (Id INT PRIMARY KEY, Nombre VARCHAR(100), Importe MONEY, "
        "Alta DATETIME, Nota NVARCHAR(50))"));
    db.connection().execute(QStringLiteral(
        "INSERT INTO T_BUSQUEDA (Id, Nombre, Importe, Alta, Nota) VALUES (1, 'Ana Pérez', 1234.5, '31/12/2024 10:30', NULL), "
        "(2, 'Un nombre bastante más largo que treinta ANA', NULL, NULL, NULL), "
        "(3, NULL, NULL, NULL, NULL), (4, 'JOSÉ', -7, '01/02/2025', 'ñandú'), "
        "(-45, 'x', 0, NULL, 'NOTA')"));
    struct Case
    {
        const char *pattern;
        bool negated;
        QList<int> keys;
    };
    const Case cases[] = {
        {"%ana%", false, {1}},
        {"%4.50%", false, {1}},
        {"%Dec 31 2024 10:30AM%", false, {1}},
        {"%Feb  1 2025%", false, {4}},
        {"%-%", false, {-45, 4}},
        {"%JOSé%", false, {4}},
        {"%jose%", false, {}},
        {"Ñ%", false, {4}},
        {"%ANA%", true, {4}},
    };
    for (const Case &c : cases) {
        QStringList tests;
        for (const char *column : {"Id", "Nombre", "Importe", "Alta", "Nota"})
            tests << QStringLiteral("CONVERT(NVARCHAR,[%1]) LIKE '%2'")
                         .arg(QString::fromLatin1(column), QString::fromUtf8(c.pattern));
        const QString sql = QStringLiteral("SELECT Id FROM T_BUSQUEDA WHERE %1(%2) ORDER BY Id")
                                .arg(c.negated ? QStringLiteral("NOT ") : QString(),
                                     tests.join(QStringLiteral(" OR ")));
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(rows::keysOf(db.connection(), sql), c.keys);
    }
}

namespace {

rewrite::Schema searchedTables()
{
    rewrite::Schema schema;
    for (const QString &table : {u"T"_s, u"U"_s}) {
        for (const QString &column : {u"k"_s, u"b"_s, u"z"_s})
            schema.addColumn(table, column, rewrite::SqlType::fromDeclaration(u"INT"));
        schema.addColumn(table, u"a"_s, rewrite::SqlType::fromDeclaration(u"VARCHAR(10)"));
    }
    return schema;
}

} // namespace

// Only a group of tests of one pattern, joined by OR, each a column of known type converted to
// NVARCHAR without length or style, is one expression.
TEST(GridSearch, OtherGroupsStayAsWritten)
{
    const rewrite::Schema schema = searchedTables();
    const QString test = u"CONVERT(NVARCHAR,[a]) LIKE '%x%'"_s;
    const QString cases[] = {
        test + u" OR CONVERT(NVARCHAR,[b]) LIKE '%y%'"_s,
        test + u" AND CONVERT(NVARCHAR,[b]) LIKE '%x%'"_s,
        test + u" OR [z] = 1"_s,
        test + u" ESCAPE '!'"_s,
        test + u" OR CONVERT(NVARCHAR,[nadie]) LIKE '%x%'"_s,
        test + u" OR CONVERT(NVARCHAR,@v) LIKE '%x%'"_s,
        test + u" OR CONVERT(NVARCHAR,[a] + 'y') LIKE '%x%'"_s,
        test + u" OR CONVERT(NVARCHAR,[b]) LIKE '%x%' + ''"_s,
        u"CONVERT(NVARCHAR,[a]) NOT LIKE '%x%'"_s,
        u"CONVERT(NVARCHAR(10),[a]) LIKE '%x%'"_s,
        u"CONVERT(NVARCHAR,[a],112) LIKE '%x%'"_s,
        u"CONVERT(NVARCHAR,[a]) LIKE '%x"_s + QChar(u'\0') + u"%'"_s,
    };
    for (const QString &group : cases) {
        const QString sql = u"SELECT * FROM T WHERE ("_s + group + u')';
        EXPECT_EQ(plannedText(sql, &schema), writtenText(sql, &schema)) << sql.toStdString();
    }
    // Qualified, owned, bracketed as SQLite reads them.
    EXPECT_EQ(plannedText(u"SELECT * FROM T WHERE z = 2 AND ( "_s + test
                              + u" OR CAST(dbo.T.[b] AS NVARCHAR) LIKE N'%x%' )"_s,
                          &schema),
              u"SELECT * FROM T WHERE z = 2 AND ( kq_likeany('%x%', [a], 'VARCHAR(10)', "
              "T.[b], 'INT') )"_s);
}

// A search over every column reads the table itself where it is the whole condition of a
// SELECT from one table, not an index that holds the columns it names (the list's, in name
// order, whose pages lie scattered); anything else stays as written.
TEST(GridSearch, EveryColumnSearchReadsTheTable)
{
    const rewrite::Schema schema = searchedTables();
    const QString search = u"(CONVERT(NVARCHAR,[a]) LIKE '%x%' OR CONVERT(NVARCHAR,[b]) LIKE '%x%')"_s;
    const QString fused = u"(kq_likeany('%x%', [a], 'VARCHAR(10)', [b], 'INT'))"_s;
    const struct
    {
        QString sql;
        QString expected;  // with `search` as one call
    } cases[] = {
        {u"SELECT COUNT(*) FROM (SELECT TOP 1000 a, b FROM T where "_s + search + u") kqCuenta"_s,
         u"SELECT COUNT(*) FROM (SELECT a, b FROM T NOT INDEXED where "_s + fused
             + u" LIMIT 1000) kqCuenta"_s},
        {u"SELECT * FROM [T] AS x WHERE "_s + search
             + u" ORDER BY a, b OFFSET 8 ROWS FETCH NEXT 4 ROWS ONLY"_s,
         u"SELECT * FROM [T] AS x NOT INDEXED WHERE "_s + fused + u" ORDER BY a, b LIMIT 4 OFFSET 8"_s},
        {u"SELECT a FROM T y WHERE "_s + search, u"SELECT a FROM T y NOT INDEXED WHERE "_s + fused},
        // Hints and owners are SQL Server's: SQLite reads the table alone.
        {u"SELECT a FROM dbo.T WITH (NOLOCK) WHERE "_s + search,
         u"SELECT a FROM T NOT INDEXED WHERE "_s + fused},
        // Another condition may have an index of its own; a derived table has none.
        {u"SELECT a FROM T WHERE z = 1 AND "_s + search, u"SELECT a FROM T WHERE z = 1 AND "_s + fused},
        {u"SELECT a FROM T WHERE "_s + search + u" AND z = 1"_s,
         u"SELECT a FROM T WHERE "_s + fused + u" AND z = 1"_s},
        {u"SELECT a FROM (SELECT * FROM T) AS P WHERE "_s + search,
         u"SELECT a FROM (SELECT * FROM T) AS P WHERE "_s + fused},
        {u"SELECT a FROM T, U WHERE "_s + search, u"SELECT a FROM T, U WHERE "_s + fused},
        // A page as written: its two SELECTs read the table alike, or rows that tie on the
        // order come in another order in each.
        {u"SELECT TOP 2 * FROM T WHERE k NOT IN (SELECT TOP 4 k FROM T WHERE "_s + search
             + u" ORDER BY a) AND "_s + search + u" ORDER BY a"_s,
         u"SELECT * FROM T WHERE k NOT IN (SELECT k FROM T WHERE "_s + fused
             + u" ORDER BY a LIMIT 4) AND "_s + fused + u" ORDER BY a LIMIT 2"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plannedText(c.sql, &schema), c.expected) << c.sql.toStdString();

    // The list's search, as the engine runs it, scans the table and finds what it found.
    TestDatabase db;
    db.exec("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Localidad) VALUES "
            "(1, 'Ana', 'Rosario'), (2, 'Bea', 'La Plata'), (3, 'Cid', 'Rosa')");
    const QString count = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT TOP 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono "
        "FROM MA_VINCULARI where (CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE '%ros%' OR "
        "CONVERT(NVARCHAR,[Domicilio]) LIKE '%ros%' OR CONVERT(NVARCHAR,[Localidad]) LIKE "
        "'%ros%' OR CONVERT(NVARCHAR,[Telefono]) LIKE '%ros%' OR CONVERT(NVARCHAR,[IdContacto]) "
        "LIKE '%ros%')) kqCuenta");
    EXPECT_EQ(db.connection().execute(count).field(0).value().toInt(), 2);
    RawConnection raw(db.path());
    const rewrite::Schema contacts = sqlite::readSchema(raw.db);
    const QString detail = queryPlan(raw.db, plannedText(count, &contacts));
    EXPECT_TRUE(detail.contains(u"SCAN MA_VINCULARI\n")) << detail.toStdString();
    EXPECT_FALSE(detail.contains(u"INDEX")) << detail.toStdString();
}
