// Pages of the contact list through the grid's own statements on the embedded engine: every
// contact on exactly one page, in the collation's order, ties in key order.
#include "controls/grid/gridquery.h"
#include "controls/grid/searchsql.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/plans/speedplans.h"
#include "platform/ado/sqlite/functions/sqlitecollation.h"
#include "tests/support/db/rows.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/db/plansswitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList columnas = {u"Nombre_y_Apellido"_s, u"Domicilio"_s, u"Localidad"_s,
                              u"Telefono"_s, u"idContacto"_s};

// The contact list's query as the grid holds it.
GridQuery lista(const QString &orden, const QList<GridSearch> &busquedas, int tamano)
{
    GridQuery q;
    q.base = u"SELECT TOP 1000 Nombre_y_Apellido, Domicilio, Localidad, Telefono FROM "
             "MA_VINCULARI  with(nolock)  ORDER BY Nombre_y_Apellido  "_s;
    q.key = u"idContacto"_s;
    q.fields = u"[Nombre_y_Apellido], [Domicilio], [Localidad], [Telefono], idContacto"_s;
    q.searches = busquedas;
    q.order = orden;
    q.pageSize = tamano;
    return q;
}

// The keys of every page, in page order.
QList<QList<int>> paginas(ado::Connection &c, GridQuery q)
{
    QList<QList<int>> todas;
    const int filas = c.execute(gridquery::statements(q, false).count).field(0).value().toInt();
    for (int p = 1; p <= (filas + int(q.pageSize) - 1) / int(q.pageSize); ++p) {
        q.page = p;
        todas << rows::keysOf(c, gridquery::statements(q, false).page, 4);
    }
    return todas;
}

struct Contacto
{
    int id;
    std::optional<QString> texto[4];
};

void insertar(TestDatabase &db, const QList<Contacto> &contactos)
{
    db.exec(u"DELETE FROM MA_VINCULARI"_s);
    if (contactos.isEmpty())
        return;
    QStringList filas;
    for (const Contacto &c : contactos) {
        QStringList valores{QString::number(c.id)};
        for (const auto &t : c.texto)
            valores << (t ? u'\'' + QString(*t).replace(u'\'', u"''"_s) + u'\'' : u"NULL"_s);
        filas << u'(' + valores.join(u", ") + u')';
    }
    db.exec(u"INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, Localidad, "
            "Telefono) VALUES "_s
            + filas.join(u", "));
}

struct Termino
{
    int columna;  // index into `columnas`
    bool desc;
};

QString ordenDeGrilla(const QList<Termino> &terminos)
{
    QStringList partes;
    for (const Termino &t : terminos)
        partes << u'[' + columnas[t.columna] + u']' + (t.desc ? u" Desc "_s : u" Asc "_s);
    return u" Order by "_s + partes.join(u", "_s);
}

// What SQL Server's collation gives: NULL first, texts by CI_AS, numbers by value; ties by the
// key, descending when every column descends.
QList<int> oraculo(QList<Contacto> filas, const QList<Termino> &terminos)
{
    const bool todoDesc = std::all_of(terminos.begin(), terminos.end(),
                                      [](const Termino &t) { return t.desc; });
    std::sort(filas.begin(), filas.end(), [&](const Contacto &a, const Contacto &b) {
        for (const Termino &t : terminos) {
            int c = 0;
            if (t.columna == 4) {
                c = a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
            } else {
                const auto &x = a.texto[t.columna];
                const auto &y = b.texto[t.columna];
                c = !x && !y ? 0 : !x ? -1 : !y ? 1 : ado::sqlite::compareCiAs(*x, *y);
            }
            if (c != 0)
                return t.desc ? c > 0 : c < 0;
        }
        return todoDesc ? a.id > b.id : a.id < b.id;
    });
    QList<int> claves;
    for (const Contacto &c : filas)
        claves << c.id;
    return claves;
}

QString plegado(const QString &s)
{
    QString r;
    for (const char32_t c : s.toUcs4())
        r += QString::fromUcs4(std::u32string(1, ado::sqlite::foldCase(c)).data(), 1);
    return r;
}

// Whether a search finds the row: its text in one of its columns, letter case ignored.
bool encuentra(const Contacto &c, const GridSearch &b)
{
    for (const searchsql::Columna &col : b.columns) {
        const int i = int(columnas.indexOf(col.expresion.mid(1, col.expresion.size() - 2)));
        const QString valor = i == 4 ? QString::number(c.id)
                                     : c.texto[i] ? *c.texto[i] : QString();
        if ((i == 4 || c.texto[i]) && plegado(valor).contains(plegado(b.text)))
            return true;
    }
    return false;
}

QList<QList<int>> enPaginas(const QList<int> &claves, int tamano)
{
    QList<QList<int>> paginas;
    for (qsizetype i = 0; i < claves.size(); i += tamano)
        paginas << claves.mid(i, tamano);
    return paginas;
}

GridSearch busqueda(const QString &texto, const QList<int> &cols)
{
    GridSearch b;
    b.text = texto;
    for (int i : cols)
        b.columns << searchsql::Columna{u'[' + columnas[i] + u']'};
    b.group = cols.size() > 1;
    return b;
}

} // namespace

// Six contacts of one town, five to a page: ordered by a column they all share, the sixth is
// on the second page and nobody twice.
TEST(ContactPages, TiesAcrossAPageBoundary)
{
    PlansSwitch plans(true);
    TestDatabase db;
    const char *nombres[] = {"Fabio", "Elena", "Diego", "Carla", "Beto", "Ana"};
    QList<Contacto> seis;
    for (int id = 1; id <= 6; ++id)
        seis << Contacto{id, {QString::fromUtf8(nombres[id - 1]), u"San Martín 100"_s,
                              u"Rosario"_s, u"341-1"_s}};
    insertar(db, seis);
    const struct
    {
        const char *orden;
        QList<QList<int>> paginas;
    } casos[] = {
        {" Order by [Localidad] Asc ", {{1, 2, 3, 4, 5}, {6}}},
        {" Order by [Domicilio] Asc ", {{1, 2, 3, 4, 5}, {6}}},
        {" Order by [Telefono] Asc ", {{1, 2, 3, 4, 5}, {6}}},
        {" Order by [Localidad] Desc ", {{6, 5, 4, 3, 2}, {1}}},
        {" Order by [Localidad] Asc , [Nombre_y_Apellido] Asc ", {{6, 5, 4, 3, 2}, {1}}},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(paginas(db.connection(), lista(QString::fromUtf8(c.orden), {}, 5)), c.paginas)
            << c.orden;
    }
}

// A search where an index of other columns serves the order: the rows that tie on the order
// come in key order on every page.
TEST(ContactPages, SearchWhereAnIndexServesTheOrder)
{
    PlansSwitch plans(true);
    TestDatabase db;
    insertar(db, {{1, {u"Ana"_s, u"C"_s, u"Rosario"_s, {}}},
                  {2, {u"Bea"_s, u"A"_s, u"Rosario"_s, {}}},
                  {3, {u"Cid"_s, u"B"_s, u"Rosario"_s, {}}},
                  {4, {u"Dora"_s, u"A"_s, u"Tandil"_s, {}}}});
    db.exec(u"CREATE INDEX IX_Localidad_Domicilio ON MA_VINCULARI (Localidad COLLATE CI_AS, "
            "Domicilio COLLATE CI_AS)"_s);
    const QList<GridSearch> ros = {busqueda(u"ros"_s, {0, 1, 2, 3, 4})};
    EXPECT_EQ(paginas(db.connection(), lista(u" Order by [Localidad] Asc "_s, ros, 1)),
              (QList<QList<int>>{{1}, {2}, {3}}));
}

// Random contact tables whose texts tie under the collation (letter case, trailing blanks,
// accents, ñ, NULL, empty), every order of one and two columns both ways, with and without the
// grid's searches, three page sizes, every page: the engine's plans, the statement as written
// (its order completed by the key, so that it has one answer) and an oracle sorting by the
// collation agree, every contact on exactly one page.
TEST(ContactPages, GeneratedTablesEveryOrderEveryPage)
{
    TestDatabase db;
    ado::Connection &c = db.connection();
    const std::optional<QString> textos[] = {
        u"ana"_s, u"Ana"_s, u"ANA  "_s, u"Ána"_s, u"ana "_s, u"ñandú"_s, u"Ñandú"_s,
        u"nandu"_s, u"Nandú"_s, u""_s, u" "_s, std::nullopt, u"b"_s, u"B  "_s, u"bé"_s,
        u"Rosario"_s, u"rosario "_s, u"Zoe"_s};
    const quint32 semilla = 20261218;
    std::mt19937 azar(semilla);
    QList<QList<Termino>> ordenes;
    for (int a = 0; a < 5; ++a) {
        for (bool da : {false, true}) {
            ordenes << QList<Termino>{{a, da}};
            for (int b = 0; b < 5; ++b) {
                for (bool db2 : {false, true}) {
                    if (b != a)
                        ordenes << QList<Termino>{{a, da}, {b, db2}};
                }
            }
        }
    }
    const QList<QList<GridSearch>> busquedas = {
        {},
        {busqueda(u"an"_s, {2})},
        {busqueda(u"a"_s, {0, 1, 2, 3, 4}), busqueda(u"n"_s, {0})},
    };
    for (int tabla = 0; tabla < 2; ++tabla) {
        SCOPED_TRACE(QStringLiteral("seed %1, table %2").arg(semilla).arg(tabla).toStdString());
        QList<Contacto> filas;
        QList<int> ids;
        const int cuantas = 10 + int(azar() % 15);
        while (ids.size() < cuantas) {
            const int id = 1 + int(azar() % 500);
            if (!ids.contains(id))
                ids << id;
        }
        for (int id : ids) {
            Contacto fila{id, {}};
            for (auto &t : fila.texto)
                t = textos[azar() % std::size(textos)];
            filas << fila;
        }
        insertar(db, filas);
        for (const QList<Termino> &terminos : ordenes) {
            const QString orden = ordenDeGrilla(terminos);
            const bool todoDesc = std::all_of(terminos.begin(), terminos.end(),
                                              [](const Termino &t) { return t.desc; });
            const QString total = orden + u", [idContacto]"_s
                + (todoDesc ? u" Desc "_s : u" Asc "_s);
            for (const QList<GridSearch> &b : busquedas) {
                QList<Contacto> halladas;
                for (const Contacto &f : filas) {
                    if (std::all_of(b.begin(), b.end(),
                                    [&](const GridSearch &s) { return encuentra(f, s); }))
                        halladas << f;
                }
                const QList<int> esperado = oraculo(halladas, terminos);
                for (int tamano : {1, 7, 50}) {
                    const QString caso = orden + u" / "_s + gridquery::searchCondition(b)
                        + u" / "_s + QString::number(tamano);
                    SCOPED_TRACE(caso.toStdString());
                    QList<QList<int>> conPlanes, escrito;
                    {
                        PlansSwitch plans(true);
                        conPlanes = paginas(c, lista(orden, b, tamano));
                    }
                    {
                        PlansSwitch plans(false);
                        escrito = paginas(c, lista(total, b, tamano));
                    }
                    ASSERT_EQ(conPlanes, enPaginas(esperado, tamano));
                    ASSERT_EQ(escrito, enPaginas(esperado, tamano));
                }
            }
        }
    }
}
