// The grid's SQL texts, blanks included.
#include "controls/grid/aliases.h"
#include "controls/grid/gridquery.h"
#include "controls/grid/ordersql.h"
#include "controls/grid/pagingsql.h"
#include "controls/grid/searchsql.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(GridAliases, ReadsEveryAliasOnceWithItsExpression)
{
    const AliasCampos pares = LeerAlias(QStringLiteral(
        "SELECT a.Nombre AS Cliente, [Fecha Alta] as [Alta], SUM(x) as Total,b AS c FROM T "));
    ASSERT_EQ(pares.size(), 4);
    const QStringList esperado = {"[a.Nombre]=[Cliente]", "[Fecha Alta]=[Alta]",
                                  "[SUMx]=[Total]", "[b]=[c]"};
    for (int i = 0; i < pares.size(); ++i)
        EXPECT_EQ(pares[i].Campo + u'=' + pares[i].Alias, esperado[i]) << i;
}

TEST(GridAliases, LookUpBothWaysIgnoringCase)
{
    const AliasCampos pares = LeerAlias(QStringLiteral("select Nombre as Cliente from T "));
    EXPECT_EQ(EquiCampo(pares, QStringLiteral("[nombre]"), true), QStringLiteral("[Cliente]"));
    EXPECT_EQ(EquiCampo(pares, QStringLiteral("[CLIENTE]"), false), QStringLiteral("[Nombre]"));
    EXPECT_EQ(EquiCampo(pares, QStringLiteral("[Otro]"), false), QStringLiteral("[Otro]"));
    EXPECT_EQ(EquiCampo({}, QStringLiteral("[Otro]"), true), QStringLiteral("[Otro]"));

    QString lista = QStringLiteral("[Cliente], [Localidad], ID");
    EXPECT_EQ(ExpandirAlias(pares, lista),
              QStringLiteral("[Nombre] as [Cliente], [Localidad], ID"));
    EXPECT_EQ(lista, QStringLiteral("[Nombre] as [Cliente], [Localidad], ID"));
}

struct WhereCase
{
    const char *sql;
    const char *filtro;
    const char *esperado;
};

TEST(GridPaging, WherePart)
{
    const WhereCase casos[] = {
        {"Select * from T ", "", ""},
        {"Select * from T ", "X = 1", " where X = 1"},
        {"Select * from T where A = 1 order by B ", "", "where A = 1 "},
        {"Select * from T WHERE A = 1 ", "X = 1", "WHERE A = 1  AND X = 1"},
    };
    for (const WhereCase &c : casos)
        EXPECT_EQ(pagingsql::ArmarWhere(c.sql, c.filtro), QString::fromUtf8(c.esperado)) << c.sql;
}

pagingsql::Paginacion pagina3()
{
    pagingsql::Paginacion p;
    p.sql = QStringLiteral("Select * from T  ");
    p.PrimaryKey = QStringLiteral("ID");
    p.PageSize = 50;
    p.pagina = 3;
    return p;
}

TEST(GridPaging, SqlServerPageText)
{
    EXPECT_EQ(pagingsql::ArmarPaginacion(pagina3()),
              QStringLiteral(" FROM (SELECT TOP 50 *  FROM T WHERE ID NOT IN (SELECT TOP 100 ID "
                             "FROM T  )  ) AS Paginacion "));

    pagingsql::Paginacion p = pagina3();
    p.pagina = 1;
    p.PrimaryKey.clear();
    EXPECT_TRUE(pagingsql::ArmarPaginacion(p).contains(
        QStringLiteral("WHERE ID NOT IN (SELECT TOP 0 ID FROM T")));
}

TEST(GridPaging, SearchConditionOnceForThePageAndTwiceForAllPages)
{
    pagingsql::Paginacion p = pagina3();
    p.FiltroBusqueda = QStringLiteral("X = 1");
    p.OrderBy = QStringLiteral(" Order by [N] Asc ");
    p.Find = 2;
    EXPECT_EQ(pagingsql::ArmarPaginacion(p),
              QStringLiteral(" FROM (SELECT TOP 50 *  FROM T WHERE ID NOT IN (SELECT TOP 100 ID "
                             "FROM T  where X = 1  Order by [N] Asc )  and X = 1  Order by [N] "
                             "Asc ) AS Paginacion "));
    p.Find = 1;
    EXPECT_EQ(pagingsql::ArmarPaginacion(p).count(QStringLiteral("X = 1")), 1);

    p.sql = QStringLiteral("Select * from T where A = 2 ");
    EXPECT_EQ(pagingsql::ArmarPaginacion(p).section(QStringLiteral("Asc )"), 1),
              QStringLiteral("  and A = 2   Order by [N] Asc ) AS Paginacion "));
}

TEST(GridPaging, OracleNumbersTheOrderedRows)
{
    pagingsql::Paginacion p = pagina3();
    p.oracle = pagingsql::esOracle(QStringLiteral("OraOLEDB.Oracle"));
    p.OrderBy = QStringLiteral(" Order by [N] Asc ");
    EXPECT_EQ(pagingsql::ArmarPaginacion(p),
              QStringLiteral(" FROM (SELECT * FROM (SELECT *  FROM T WHERE ID NOT IN (SELECT ID "
                             "FROM (SELECT ID FROM T   Order by [N] Asc ) WHERE ROWNUM<=100)  "
                             " Order by [N] Asc ) WHERE ROWNUM<=50)  Paginacion "));
}

TEST(GridPaging, QueriesThatCannotBePaged)
{
    for (const char *sql : {"select * from A inner join B on A.x = B.x ",
                            "select x, count(*) from A group by x "}) {
        pagingsql::Paginacion p = pagina3();
        p.sql = QString::fromUtf8(sql);
        EXPECT_TRUE(pagingsql::ArmarPaginacion(p).isEmpty()) << sql;
        EXPECT_TRUE(pagingsql::consultaDirecta(p.sql));
    }
    EXPECT_TRUE(pagingsql::consultaDirecta(QStringLiteral("exec sp_lista 1 ")));
    EXPECT_FALSE(pagingsql::consultaDirecta(QStringLiteral("select * from Joins ")));
}

TEST(GridPaging, FieldDiscoveryAndCountQueries)
{
    using namespace pagingsql;
    const QString ordenada = QStringLiteral("Select * from T Order By N ");
    EXPECT_EQ(consultaCampos(ordenada, QString()), QStringLiteral("SELECT TOP 1 * from T "));
    EXPECT_EQ(consultaCampos(ordenada, QStringLiteral("[N], ID")),
              QStringLiteral("SELECT TOP 1 * from T "));
    EXPECT_EQ(consultaCampos(QStringLiteral("Select * from T "), QStringLiteral("[N], ID")),
              QStringLiteral("Select * from T "));
    const QString top = QStringLiteral("SELECT TOP 10 * FROM T ORDER BY N ");
    EXPECT_EQ(consultaCampos(top, QString()), top);

    EXPECT_EQ(consultaConteo(ordenada, QString(), QString()), ordenada);
    EXPECT_EQ(consultaConteo(ordenada, QStringLiteral("X = 1"), QString()),
              QStringLiteral("Select * from T  where X = 1"));
    EXPECT_EQ(consultaConteo(QStringLiteral("Select * from T where A = 1 "),
                             QStringLiteral("X = 1"), QStringLiteral("[A], ID")),
              QStringLiteral("SELECT [A], ID from T where A = 1  and X = 1"));

    EXPECT_EQ(contarFilas(ordenada), QStringLiteral("SELECT COUNT(*) FROM (Select * from T) "
                                                    "kqCuenta"));
    EXPECT_EQ(contarFilas(top), QStringLiteral("SELECT COUNT(*) FROM (") + top
                                    + QStringLiteral(") kqCuenta"));
    EXPECT_TRUE(contarFilas(QStringLiteral("exec sp_x ")).isEmpty());

    const qint64 paginas[][3] = {{101, 50, 3}, {100, 50, 2}, {1, 50, 1}, {0, 50, 1},
                                 {7, 0, 1}, {7, -3, 1}, {100000, 4000, 25}};
    for (const auto &c : paginas)
        EXPECT_EQ(pagingsql::paginas(c[0], c[1]), c[2]) << c[0] << '/' << c[1];
}

struct StatementCase
{
    const char *nombre;
    GridQuery consulta;
    const char *filas;
    const char *pagina;
};

GridSearch busquedaEn(const char *campo, const char *texto)
{
    return {QString::fromUtf8(texto), {{QString::fromUtf8(campo), false}}, false};
}

// Every statement is written from the value's pieces: a search text or a base condition that
// holds "where " reaches the page as it was typed.
TEST(GridQueryStatements, CountAndPageFromTheValue)
{
    const QString lista = QStringLiteral("[N], [A], ID");
    const StatementCase casos[] = {
        {"plain page 3", {.base = "Select * from T  ", .fields = lista, .page = 3, .pageSize = 50},
         "Select * from T  ",
         "SELECT  [N], [A], ID  FROM (SELECT TOP 50 *  FROM T WHERE ID NOT IN (SELECT TOP 100 ID "
         "FROM T  )  ) AS Paginacion  "},
        {"two searches, ordered",
         {.base = "Select * from T ", .key = "K", .fields = lista,
          .searches = {busquedaEn("[N]", "O'Br"), busquedaEn("[A]", "x")},
          .order = " Order by [N] Asc ", .page = 1, .pageSize = 10},
         "SELECT [N], [A], ID from T  where CONVERT(NVARCHAR,[N]) LIKE '%O''Br%' and "
         "CONVERT(NVARCHAR,[A]) LIKE '%x%'",
         "SELECT  [N], [A], ID  FROM (SELECT TOP 10 *  FROM T WHERE K NOT IN (SELECT TOP 0 K FROM "
         "T  where CONVERT(NVARCHAR,[N]) LIKE '%O''Br%' and CONVERT(NVARCHAR,[A]) LIKE '%x%'  "
         "Order by [N] Asc )  and CONVERT(NVARCHAR,[N]) LIKE '%O''Br%' and CONVERT(NVARCHAR,[A]) "
         "LIKE '%x%'  Order by [N] Asc ) AS Paginacion  where CONVERT(NVARCHAR,[N]) LIKE "
         "'%O''Br%' and CONVERT(NVARCHAR,[A]) LIKE '%x%'  Order by [N] Asc "},
        {"search text holding where",
         {.base = "Select * from T ", .fields = lista,
          .searches = {busquedaEn("[A]", "Nowhere else")}, .page = 2, .pageSize = 5},
         "SELECT [N], [A], ID from T  where CONVERT(NVARCHAR,[A]) LIKE '%Nowhere else%'",
         "SELECT  [N], [A], ID  FROM (SELECT TOP 5 *  FROM T WHERE ID NOT IN (SELECT TOP 5 ID "
         "FROM T  where CONVERT(NVARCHAR,[A]) LIKE '%Nowhere else%' )  and CONVERT(NVARCHAR,[A]) "
         "LIKE '%Nowhere else%' ) AS Paginacion  where CONVERT(NVARCHAR,[A]) LIKE "
         "'%Nowhere else%' "},
        {"base condition with a subquery, searched on the page only",
         {.base = "Select * from T where A in (select B from U where C = 1) order by A ",
          .fields = lista, .searches = {busquedaEn("[N]", "z")}, .scope = 1, .page = 1,
          .pageSize = 5},
         "Select * from T where A in (select B from U where C = 1)  and CONVERT(NVARCHAR,[N]) "
         "LIKE '%z%'",
         "SELECT  [N], [A], ID  FROM (SELECT TOP 5 *  FROM T WHERE ID NOT IN (SELECT TOP 0 ID "
         "FROM T where A in (select B from U where C = 1)  AND CONVERT(NVARCHAR,[N]) LIKE '%z%' "
         ")  and A in (select B from U where C = 1)  ) AS Paginacion where A in (select B from "
         "U where C = 1)  AND CONVERT(NVARCHAR,[N]) LIKE '%z%' "},
        {"every field, a chosen list under an alias",
         {.base = "Select Nombre as Cliente, Alta from T ",
          .aliases = LeerAlias(QStringLiteral("Select Nombre as Cliente, Alta from T ")),
          .fields = lista, .chosenFields = "[Cliente], ID",
          .searches = {{"ab", {{"[Nombre]", false}, {"[Alta]", true}}, true}},
          .page = 1, .pageSize = 5},
         "SELECT [Nombre] as [Cliente], ID from T  where (CONVERT(NVARCHAR,[Nombre]) LIKE '%ab%' "
         "OR [Alta] = 'ab')",
         nullptr},
        {"a procedure call runs as it stands",
         {.base = "exec sp_lista 1 ", .fields = lista, .page = 2, .pageSize = 5},
         "exec sp_lista 1 ", "exec sp_lista 1 "},
    };
    for (const StatementCase &c : casos) {
        const gridquery::Statements s = gridquery::statements(c.consulta, false);
        EXPECT_EQ(s.rows, QString::fromUtf8(c.filas)) << c.nombre;
        if (c.pagina)
            EXPECT_EQ(s.page, QString::fromUtf8(c.pagina)) << c.nombre;
    }
    EXPECT_TRUE(gridquery::statements(casos[5].consulta, false).count.isEmpty());
    EXPECT_EQ(gridquery::statements(casos[0].consulta, false).count,
              QStringLiteral("SELECT COUNT(*) FROM (Select * from T  ) kqCuenta"));
    // The count takes the searched rows whole: a typed " order by" is part of the text.
    GridQuery buscada = casos[0].consulta;
    buscada.searches = {busquedaEn("[N]", "x order by y")};
    EXPECT_EQ(gridquery::statements(buscada, false).count,
              QStringLiteral("SELECT COUNT(*) FROM (SELECT [N], [A], ID from T   where "
                             "CONVERT(NVARCHAR,[N]) LIKE '%x order by y%') kqCuenta"));
    // A group no column takes part in narrows nothing.
    EXPECT_TRUE(gridquery::searchCondition({{QStringLiteral("x"), {}, true}}).isEmpty());
}

struct OrderCase
{
    int sentido;
    int modo;
    const char *campo;
    const char *antes;
    const char *despues;
};

TEST(GridOrder, OrderClauseSequence)
{
    const QString sql = QStringLiteral("Select * from T Order by N ");
    const OrderCase casos[] = {
        {1, 1, "[A]", "", " Order by [A] Asc "},
        {2, 1, "[A]", " Order by [A] Asc ", " Order by [A] Desc "},
        {2, 2, "[B]", " Order by [A] Asc ", " Order by [A] Asc , [B] Desc "},
        {1, 2, "[A]", " Order by [A] Asc , [B] Desc ", " Order by  [B] Desc , [A] Asc "},
        {1, 2, "[A]", " Order by N ", " Order by N , [A] Asc "},
        {0, 2, "[A]", " Order by [A] Asc ", " Order by N "},
        {3, 1, "[A]", " Order by X ", " Order by X "},
        // A column not found (no title, the ordinal column) orders as the list itself does.
        {1, 1, "[]", " Order by [A] Asc ", " Order by N "},
        {2, 2, "[ ]", " Order by [A] Asc ", " Order by N "},
        {1, 1, "", "", " Order by N "},
    };
    for (const OrderCase &c : casos) {
        const Ordenamiento o{c.sentido, c.modo, sql, QString::fromUtf8(c.campo)};
        EXPECT_EQ(ArmarOrderBy(o, QString::fromUtf8(c.antes)), QString::fromUtf8(c.despues))
            << c.antes;
    }
    // Natural order: none without a clause, and a clause that cannot be cut out stays.
    EXPECT_EQ(ArmarOrderBy({0, 1, QStringLiteral("Select * from T "), {}}, QStringLiteral("x")),
              QString());
    EXPECT_EQ(ArmarOrderBy({1, 1, QStringLiteral("Select * from T "), QStringLiteral("[]")},
                           QStringLiteral(" Order by [A] Asc ")),
              QString());
    EXPECT_EQ(ArmarOrderBy({0, 1, QStringLiteral("Select * from T\nOrder by N"), {}},
                           QStringLiteral(" Order by Z ")),
              QStringLiteral(" Order by Z "));
}

TEST(GridSearch, Conditions)
{
    using namespace searchsql;
    EXPECT_EQ(condicion({QStringLiteral("[Nombre]"), false}, QStringLiteral("O'Br")),
              QStringLiteral("CONVERT(NVARCHAR,[Nombre]) LIKE '%O''Br%'"));
    EXPECT_EQ(condicion({QStringLiteral("[Alta]"), true}, QStringLiteral("01/02/2024")),
              QStringLiteral("[Alta] = '01/02/2024'"));
    const QList<Columna> columnas = {{QStringLiteral("[A]"), false},
                                     {QStringLiteral("[F]"), true}};
    // Every field: a date column takes part only for a date.
    const auto todos = [&](const QString &texto) {
        return grupo(participan(columnas, texto), texto);
    };
    EXPECT_EQ(todos(QStringLiteral("x")), QStringLiteral("(CONVERT(NVARCHAR,[A]) LIKE '%x%')"));
    EXPECT_EQ(todos(QStringLiteral("01/02/2024")),
              QStringLiteral("(CONVERT(NVARCHAR,[A]) LIKE '%01/02/2024%' OR "
                             "[F] = '01/02/2024')"));
    EXPECT_TRUE(participan({{QStringLiteral("[F]"), true}}, QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(grupo({}, QStringLiteral("x")).isEmpty());
    EXPECT_FALSE(esFecha(QStringLiteral("31/02/2024")));
    EXPECT_EQ(agregar(QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("A and B"));
    EXPECT_EQ(agregar(QStringLiteral(" "), QStringLiteral("B")), QStringLiteral("B"));
}

} // namespace
