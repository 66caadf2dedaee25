#include "platform/report/condition.h"
#include "platform/report/formulalist.h"
#include "platform/report/reporterror.h"

#include "platform/ado/exception.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

using report::Condition;

namespace {

struct SqlCase
{
    const char *formula;
    const char *sql;
    QVariantList parameters;
};

QString where(const QString &formula, QVariantList &parameters)
{
    const auto tree = Condition::parse(formula);
    return tree->toSql([](const report::FieldRef &f) { return f.sql(); }, parameters);
}

} // namespace

// The selections the voucher, receipt, journal and order-note prints build, as WHERE clauses
// whose values travel apart from the SQL.
TEST(SelectionFormula, BecomesAParameterisedWhere)
{
    const SqlCase cases[] = {
        {" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND "
         "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'",
         "([V_MV_CPTE].[TC] = ? AND [V_MV_CPTE].[IDCOMPROBANTE] = ? AND "
         "[V_MV_CPTE].[IDCOMPLEMENTO] = ? AND [Aux_MV_CPte].[USUARIO] = ?)",
         {"FC  ", "000100000012A", qint64(0), "PC1|juan"}},
        {"({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' )",
         "([v_mv_cpte].[tc] = ? AND [V_MV_CPTE].[IDCOMPROBANTE] = ?)",
         {"OT", "000100000001X"}},
        {"{V_MV_STOCK.TC} = 'IR' and {V_MV_STOCK.IDCOMPROBANTE} = '1' Or {V_MV_STOCK.TC} = 'X'",
         "(([V_MV_STOCK].[TC] = ? AND [V_MV_STOCK].[IDCOMPROBANTE] = ?) OR "
         "[V_MV_STOCK].[TC] = ?)",
         {"IR", "1", "X"}},
        {"{AUX_MV_CPTE.TC} = 'NP' and ( {AUX_MV_CPTE.IDARTICULO}='A1'  or  "
         "{AUX_MV_CPTE.IDARTICULO}='B2' )",
         "([AUX_MV_CPTE].[TC] = ? AND ([AUX_MV_CPTE].[IDARTICULO] = ? OR "
         "[AUX_MV_CPTE].[IDARTICULO] = ?))",
         {"NP", "A1", "B2"}},
        {"{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.MES_OPERATIVO} =  5 AND "
         "{MV_ASIENTOS.NUMERO ASIENTO} = 12",
         "([MV_ASIENTOS].[PERIODO] = ? AND [MV_ASIENTOS].[MES_OPERATIVO] = ? AND "
         "[MV_ASIENTOS].[NUMERO ASIENTO] = ?)",
         {"2024", qint64(5), qint64(12)}},
        // Apostrophes inside values: as the callers write them, doubled, or in double quotes.
        {"{T.NOMBRE} = 'D'Angelo' AND {T.B} = 'x'", "([T].[NOMBRE] = ? AND [T].[B] = ?)",
         {"D'Angelo", "x"}},
        {"{T.NOMBRE} = 'D''Angelo'", "[T].[NOMBRE] = ?", {"D'Angelo"}},
        {"{T.NOMBRE} = \"O'Brien\"", "[T].[NOMBRE] = ?", {"O'Brien"}},
        {"{T.C} = 'x'' OR 1=1 --'", "[T].[C] = ?", {"x' OR 1=1 --"}},
        {"not {T.C} <> 'a' AND {T.N} >= 2.5", "((NOT [T].[C] <> ?) AND [T].[N] >= ?)",
         {"a", 2.5}},
    };
    for (const SqlCase &c : cases) {
        SCOPED_TRACE(c.formula);
        QVariantList parameters;
        EXPECT_EQ(where(QString::fromUtf8(c.formula), parameters), QString::fromUtf8(c.sql));
        EXPECT_EQ(parameters, c.parameters);
    }
    EXPECT_EQ(Condition::parse(QStringLiteral("   ")), nullptr);
}

TEST(SelectionFormula, RejectsWhatItCannotRead)
{
    for (const char *bad : {"{T.C} = 'a'; DROP TABLE T", "{T.C} = 'open", "{T.C} = 'a' AND",
                            "({T.C} = 'a'", "{T.C} 'a'", "{T.C} == 'a'", "{TC} = 'a'",
                            "{T.C} = 'a' UNION SELECT 1"}) {
        SCOPED_TRACE(bad);
        try {
            Condition::parse(QString::fromUtf8(bad));
            ADD_FAILURE() << "parsed";
        } catch (const ado::Exception &e) {
            EXPECT_TRUE(e.number() == report::ErrBadSelection
                        || e.number() == report::ErrUnknownField)
                << e.number();
        }
    }
}

// Rows are compared as the database compares them.
TEST(SelectionFormula, EvaluatesOnARow)
{
    const QHash<QString, QVariant> row{{"T.TIPO", "in  "}, {"T.N", qint64(3)},
                                       {"T.NADA", QVariant()}};
    const auto value = [&](const report::FieldRef &f) { return row.value(f.key()); };
    const std::pair<const char *, bool> cases[] = {
        {"{T.TIPO} = 'IN'", true},          {"{T.TIPO} = 'IN' AND {T.N} > 2", true},
        {"{T.N} = '3'", true},              {"{T.N} < 3 OR {T.TIPO} <> 'in'", false},
        {"{T.NADA} = ''", false},           {"NOT ({T.NADA} = 'x')", true},
    };
    for (const auto &[formula, expected] : cases) {
        SCOPED_TRACE(formula);
        EXPECT_EQ(Condition::parse(QString::fromUtf8(formula))->evaluate(value), expected);
    }
}

TEST(FormulaList, ReadsNameValuePairsWhateverTheValueHolds)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"NombreEmpresa = 'D'Angelo Hnos.'", "NombreEmpresa", "D'Angelo Hnos."},
        {"Condicion IVA= 'IVA:Responsable'", "Condicion IVA", "IVA:Responsable"},
        {"CodigoPostal='ORIGINAL' ", "CodigoPostal", "ORIGINAL"},
        {"PieDePagina = '      '", "PieDePagina", "      "},
        {"Encabezado = 'a = b'", "Encabezado", "a = b"},
        {"EMPRESA = 'O''Neill'", "EMPRESA", "O'Neill"},
        {"Telefono= 'Telefono:'", "Telefono", "Telefono:"},
        {"ENQUEMONEDA = 1", "ENQUEMONEDA", "1"},
    };
    for (const auto &[text, name, value] : cases) {
        SCOPED_TRACE(text);
        const report::FormulaValue f = report::parseFormula(QString::fromUtf8(text));
        EXPECT_EQ(f.name, QString::fromUtf8(name));
        EXPECT_EQ(f.value, QString::fromUtf8(value));
    }
    EXPECT_EQ(report::parseFormulas({"", "A='1'", "  "}).size(), 1);
    EXPECT_THROW(report::parseFormula(QStringLiteral("sin igual")), ado::Exception);
    EXPECT_THROW(report::parseFormula(QStringLiteral(" = 'x'")), ado::Exception);
}
