// Select lists from the query's fields, and the saved layout row.
#include "controls/grid/fieldlists.h"
#include "controls/grid/layoutrow.h"
#include "platform/ado/types.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

using fieldlists::Campo;

// The mix drives what the select list tests expect: Notas, the long text field, appears in none of
// the expected lists, and Alta, the date, is the field that gets converted.
const QList<Campo> campos = {{QStringLiteral("Nombre"), ado::adVarWChar},
                             {QStringLiteral("Notas"), ado::adLongVarWChar},
                             {QStringLiteral("Alta"), ado::adDBTimeStamp},
                             {QStringLiteral("Saldo"), ado::adCurrency}};

TEST(GridFieldLists, WithoutALayoutDatesBecomeTextWithATrailingUnderscore)
{
    const fieldlists::Listas l = fieldlists::sinSeleccion(campos, QStringLiteral("idC"), 103);
    EXPECT_EQ(l.Campos, QStringLiteral("[Nombre], CONVERT(NVARCHAR,[Alta],103) AS [Alta_], "
                                       "[Saldo], idC"));
    EXPECT_EQ(l.CamposCorchetes, QStringLiteral("[Nombre],[Alta], [Saldo], idC"));
    // Positions count from 0 over the columns that are kept. Alta is third in `campos`, but with
    // Notas left out it lands at 1.
    EXPECT_EQ(l.ColumnasFecha, QSet<int>({1}));
    EXPECT_EQ(l.filtro, QStringList({"Nombre", "Alta", "Saldo"}));

    // The key already in the list is not added to the select list again.
    const fieldlists::Listas k = fieldlists::sinSeleccion(
        {{QStringLiteral("idC"), ado::adInteger}}, QStringLiteral("idC"), 103);
    EXPECT_EQ(k.Campos, QStringLiteral("[idC]"));
    // The bracketed list differs from the select list here: it still ends with the key, so idC
    // appears twice.
    EXPECT_EQ(k.CamposCorchetes, QStringLiteral("[idC], idC"));
    EXPECT_EQ(fieldlists::sinSeleccion({}, QString(), 103).Campos, QStringLiteral("ID"));
}

TEST(GridFieldLists, WithALayoutTheFieldBoxFollowsTheChosenColumns)
{
    const fieldlists::Listas l = fieldlists::conSeleccion(
        campos, QStringLiteral("idC"), 103, QStringLiteral("[Saldo],[Alta], idC"));
    // The layout does not reorder or shorten the select list, which still follows the query's own
    // fields. The date's alias is plain [Alta] here, without the underscore used when there is no
    // layout.
    EXPECT_EQ(l.Campos, QStringLiteral("[Nombre],CONVERT(NVARCHAR,[Alta],103) as [Alta], "
                                       "[Saldo], idC"));
    // This is one entry holding both names, not two entries: the chosen columns in their saved
    // order, without brackets and without the key.
    EXPECT_EQ(l.filtro, QStringList({"Saldo,Alta"}));
}

TEST(GridFieldLists, AppliedChoice)
{
    const QList<Campo> elegidos = {{QStringLiteral("Alta"), ado::adDBTimeStamp},
                                   {QStringLiteral("Nombre"), ado::adVarWChar},
                                   {QStringLiteral("idC"), ado::adInteger}};
    const fieldlists::Seleccion s = fieldlists::seleccion(elegidos, QStringLiteral("idC"), 103,
                                                          false);
    // The leading blank is part of the expected text. The key was among the chosen fields, yet it
    // comes out once, at the end and without brackets.
    EXPECT_EQ(s.CamposSel, QStringLiteral(" CONVERT(NVARCHAR,[Alta],103) AS [Alta], [Nombre], idC"));
    EXPECT_EQ(s.CamposSelLista, QStringLiteral("[Alta], [Nombre], idC"));

    // Nothing ticked reads "*": the table's last column stays and the key is not repeated.
    const QList<Campo> todos = {{QStringLiteral("idC"), ado::adInteger},
                                {QStringLiteral("Nombre"), ado::adVarWChar},
                                {QStringLiteral("Ultima"), ado::adVarWChar}};
    EXPECT_EQ(fieldlists::seleccion(todos, QStringLiteral("idC"), 103, true).CamposSel,
              QStringLiteral("[idC], [Nombre], [Ultima]"));
    // A key that is not among the fields is appended without brackets, while idC above kept its
    // own bracketed place.
    EXPECT_EQ(fieldlists::seleccion(todos, QStringLiteral("Otra"), 103, true).CamposSel,
              QStringLiteral("[idC], [Nombre], [Ultima], Otra"));
}

struct ClaveCase
{
    const char *linea;
    const char *sinClave;
};

TEST(GridLayoutRow, ProgramKeyNeverHoldsThePassword)
{
    // The password goes from its @ up to the next semicolon, which stays, hence "; ;" in the first
    // case. The second shows that letter case does not matter, that a blank may precede the value,
    // and that without a semicolon the cut runs to the end.
    const ClaveCase casos[] = {
        {" ; @server=S; @dbname=D; @usuario=U; @Password=4A5B; @Caja=1;",
         " ; @server=S; @dbname=D; @usuario=U; ; @Caja=1;"},
        {"@dbname= D; @PASSWORD= 4A5B", "@dbname= D; "},
        {"@dbname=D;", "@dbname=D;"},
        {"", ""},
    };
    for (const ClaveCase &c : casos)
        EXPECT_EQ(layoutrow::sinClave(QString::fromUtf8(c.linea)), QString::fromUtf8(c.sinClave));

    const QString linea = QStringLiteral(" ; @usuario=U; @Password=4A5B;");
    const QStringList claves = layoutrow::formularios(QStringLiteral("contactos"), linea);
    // The key without the password comes first and the one with the whole line second. A line with
    // no password makes both equal, so a single key is returned.
    ASSERT_EQ(claves.size(), 2);
    EXPECT_EQ(claves[0], QStringLiteral("contactos ; @usuario=U; ;"));
    EXPECT_EQ(claves[1], QStringLiteral("contactos") + linea);
    EXPECT_EQ(layoutrow::formularios(QStringLiteral("c"), QStringLiteral(" x")).size(), 1);
    // 200 letters plus the line are cut to 100 characters.
    EXPECT_EQ(layoutrow::formulario(QString(200, u'p'), linea).size(), 100);
}

TEST(GridLayoutRow, StoredValueKeepsBlanksInsideBrackets)
{
    const QString sel = QStringLiteral(" CONVERT(NVARCHAR,[Fecha Alta],103) AS [Fecha Alta], "
                                       "[Nombre], idC");
    const QString valor = layoutrow::valor(sel);
    // Commas become bars and blanks outside brackets go, while [Fecha Alta] keeps its blank.
    // Reading back restores the commas but not the dropped blanks, so "103)AS[" stays joined.
    EXPECT_EQ(valor, QStringLiteral("CONVERT(NVARCHAR|[Fecha Alta]|103)AS[Fecha Alta]|[Nombre]|idC"));
    EXPECT_EQ(layoutrow::campos(valor),
              QStringLiteral("CONVERT(NVARCHAR,[Fecha Alta],103)AS[Fecha Alta],[Nombre],idC"));
    // Rows written without any blank still read.
    EXPECT_EQ(layoutrow::campos(QStringLiteral("[FechaAlta]|idC")),
              QStringLiteral("[FechaAlta],idC"));
}

TEST(GridLayoutRow, ValuesEnterAsQuotedLiterals)
{
    const QString insert = layoutrow::insertar(QStringLiteral("p"), QStringLiteral("O'Neil"),
                                               QStringLiteral("[a], ID"));
    // The apostrophe is doubled here and in the query below, and both use the same NOMBRE text, so
    // a row written for O'Neil is found again for O'Neil.
    EXPECT_EQ(insert, QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,"
                                     "NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES ('p','O''Neil',"
                                     "'@KqDbGrid','@KQDBGRID','CamposSel','@KqDbGrid','[a]|ID')"));
    EXPECT_EQ(layoutrow::consulta(QStringLiteral("p"), QStringLiteral("O'Neil")),
              QStringLiteral("SELECT * FROM TA_CONFIG_FORM WHERE FORMULARIO = 'p' AND USUARIO= "
                             "'O''Neil' and Nombre = '@KQDBGRID'"));
}

} // namespace
