// The page model's texts: a bound page shows, cell by cell, what each value reads as, and a
// cell written afterwards changes that cell alone.
#include "base/vornutil.h"
#include "controls/grid/gridmodel.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "tests/support/db/testdatabase.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Every kind of value a page shows, Nulls and empty texts among them, on enough rows to fill
// several blocks of bound text, some texts longer than a block.
class BoundPage : public ::testing::Test
{
protected:
    static constexpr int Filas = 400;

    BoundPage()
    {
        tdb.connection().execute(QStringLiteral(
            "CREATE TABLE T_PAGINA (Id INT, Nombre VARCHAR(60), Nota VARCHAR(MAX), "
            "Importe MONEY, Precio DECIMAL(12,2), Factor FLOAT, Activo BIT, Alta DATETIME, "
            "Grande BIGINT)"));
        const QStringList nombres = {QStringLiteral("'Núñez, José'"), QStringLiteral("''"),
                                     QStringLiteral("NULL"), QStringLiteral("'O''Brien'"),
                                     QStringLiteral("' con blancos  '")};
        const QStringList importes = {QStringLiteral("1234.5"), QStringLiteral("-0.01"),
                                      QStringLiteral("0"), QStringLiteral("NULL"),
                                      QStringLiteral("99999.9999")};
        const QStringList fechas = {QStringLiteral("'20240229'"),
                                    QStringLiteral("'20240229 13:45:10'"),
                                    QStringLiteral("NULL")};
        const QStringList factores = {QStringLiteral("0.1"), QStringLiteral("1e20"),
                                      QStringLiteral("-2.5"), QStringLiteral("NULL")};
        QStringList valores;
        for (int i = 1; i <= Filas; ++i) {
            QString nota = QStringLiteral("NULL");
            if (i % 50 == 0)
                nota = u'\'' + QString(9000 + i, QChar(u'a' + i % 26)) + u'\'';
            else if (i % 7 == 0)
                nota = QStringLiteral("'nota %1'").arg(i);
            QString nombre = nombres.at(i % nombres.size());
            if (i % nombres.size() == 0)
                nombre = QStringLiteral("'Contacto %1'").arg(i);
            valores.append(QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                               .arg(i)
                               .arg(nombre, nota, importes.at(i % importes.size()),
                                    i % 3 ? QStringLiteral("%1.25").arg(i) : QStringLiteral("NULL"),
                                    factores.at(i % factores.size()),
                                    i % 3 == 2 ? QStringLiteral("NULL") : QString::number(i % 2),
                                    fechas.at(i % fechas.size()),
                                    i % 4 ? QString::number(9007199254740993LL + i)
                                          : QStringLiteral("NULL")));
            if (valores.size() == 50) {
                tdb.connection().execute(QStringLiteral("INSERT INTO T_PAGINA VALUES ")
                                         + valores.join(u','));
                valores.clear();
            }
        }
    }

    void abrir(ado::Recordset &rs)
    {
        rs.open(QStringLiteral("SELECT * FROM T_PAGINA ORDER BY Id"), tdb.connection());
    }

    // What each cell reads as, straight from the values.
    QList<QStringList> esperados()
    {
        VornUtil util;
        ado::Recordset rs;
        abrir(rs);
        QList<QStringList> filas;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fila.append(util.TextoDeCampo(rs.field(i).value()));
            filas.append(fila);
        }
        return filas;
    }

    TestDatabase tdb;
    GridModel m;
    QAbstractItemModelTester tester{&m, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// A cell that differs says where: row, column and both texts' starts.
void mismoTexto(const GridModel &m, int r, int c, const QString &esperado)
{
    const QString texto = m.TextMatrix(r, c);
    EXPECT_EQ(texto, esperado) << "row " << r << ", column " << c;
    EXPECT_EQ(texto.isNull(), esperado.isNull()) << "row " << r << ", column " << c;
    EXPECT_EQ(m.TextLength(r, c), esperado.size()) << "row " << r << ", column " << c;
}

// A column's longest text, as its cells' lengths give it: bound rows over several blocks, rows
// of their own, the headers.
void mismoLargo(const GridModel &m)
{
    for (int c = 0; c < m.Cols(); ++c) {
        qsizetype largo = 0;
        for (int r = 0; r < m.Rows(); ++r)
            largo = qMax(largo, m.TextLength(r, c));
        EXPECT_EQ(m.LongestText(c), largo) << "column " << c;
    }
}

TEST_F(BoundPage, EveryCellReadsAsItsValue)
{
    const QList<QStringList> esperado = esperados();
    ASSERT_EQ(esperado.size(), Filas);
    ado::Recordset rs;
    abrir(rs);
    m.bind(rs);

    ASSERT_EQ(m.Rows(), Filas + 1);
    ASSERT_EQ(m.Cols(), 10);
    EXPECT_EQ(m.TextMatrix(0, 2), QStringLiteral("Nombre"));
    EXPECT_EQ(m.headerData(9, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("Grande"));
    // The table holds each kind of value: an empty text, Null, a text longer than a block,
    // dates with and without their time.
    EXPECT_TRUE(esperado.at(0).at(1).isEmpty() && !esperado.at(0).at(1).isNull());
    EXPECT_TRUE(esperado.at(1).at(1).isNull());
    EXPECT_EQ(esperado.at(49).at(2).size(), 9050);
    EXPECT_GT(esperado.at(0).at(7).size(), esperado.at(2).at(7).size());
    EXPECT_FALSE(esperado.at(2).at(7).isEmpty());
    for (int r = 1; r <= Filas; ++r) {
        EXPECT_EQ(m.TextMatrix(r, 0), QString());
        for (int c = 1; c < m.Cols(); ++c) {
            mismoTexto(m, r, c, esperado.at(r - 1).at(c - 1));
            EXPECT_EQ(m.data(m.index(r - 1, c), Qt::DisplayRole).toString(),
                      esperado.at(r - 1).at(c - 1));
        }
    }
    mismoLargo(m);
}

TEST_F(BoundPage, AWrittenCellChangesThatCellAlone)
{
    const QList<QStringList> esperado = esperados();
    ado::Recordset rs;
    abrir(rs);
    m.bind(rs);

    m.setTextMatrix(10, 0, QStringLiteral("10"));
    m.setTextMatrix(50, 2, QStringLiteral("otra nota"));
    m.setTextMatrix(51, 0, QStringLiteral("51"));
    m.setTextMatrix(51, 4, QString());
    m.addRow();
    m.setTextMatrix(Filas + 1, 4, QStringLiteral("Total"));
    for (int r = 1; r <= Filas; ++r) {
        for (int c = 1; c < m.Cols(); ++c) {
            QString texto = esperado.at(r - 1).at(c - 1);
            if (r == 50 && c == 2)
                texto = QStringLiteral("otra nota");
            else if (r == 51 && c == 4)
                texto = QString();
            mismoTexto(m, r, c, texto);
        }
    }
    EXPECT_EQ(m.TextMatrix(10, 0), QStringLiteral("10"));
    EXPECT_EQ(m.TextMatrix(51, 0), QStringLiteral("51"));
    EXPECT_EQ(m.TextMatrix(Filas + 1, 4), QStringLiteral("Total"));
    mismoLargo(m);
    m.setTextMatrix(100, 2, QString(9500, u'z'));
    m.setTextMatrix(0, 5, QString(30, u'h'));
    mismoLargo(m);
    EXPECT_EQ(m.LongestText(2), 9500);
    EXPECT_EQ(m.LongestText(5), 30);

    // Another column keeps every text; fewer rows keep those left.
    m.setCols(11);
    m.setRows(60);
    for (int r = 1; r < 60; ++r) {
        for (int c = 1; c < 10; ++c) {
            if (!(r == 50 && c == 2) && !(r == 51 && c == 4))
                mismoTexto(m, r, c, esperado.at(r - 1).at(c - 1));
        }
        EXPECT_EQ(m.TextMatrix(r, 10), QString());
    }
    EXPECT_EQ(m.TextMatrix(50, 2), QStringLiteral("otra nota"));
    EXPECT_THROW(m.TextMatrix(60, 1), ado::Exception);

    // Clear empties every cell, the bound ones too; a page bound again shows its own texts.
    m.Clear();
    EXPECT_EQ(m.TextMatrix(1, 2), QString());
    EXPECT_EQ(m.TextLength(49, 3), 0);
    ado::Recordset otra;
    abrir(otra);
    m.bind(otra);
    mismoTexto(m, 50, 3, esperado.at(49).at(2));
}

} // namespace
