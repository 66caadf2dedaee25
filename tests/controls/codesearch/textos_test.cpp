// The box's pure pieces: code formats, the date mask, month arithmetic and the numbering and
// statements of a direct insert.
#include "controls/codesearch/altadirecta.h"
#include "controls/codesearch/calendario.h"
#include "controls/codesearch/textocodigo.h"

#include <gtest/gtest.h>

using namespace codesearch;

// A code made of digits is right-aligned to the given width, while one with letters is only
// trimmed. Digits beyond the width are cut from the right, so "12345" in four becomes "1234".
TEST(TextoCodigo, FmtLeerCodigoAlignsNumericCodesOnly)
{
    EXPECT_EQ(FmtLeerCodigo("12", 4), "  12");
    EXPECT_EQ(FmtLeerCodigo("AB"), "AB");
    EXPECT_EQ(FmtLeerCodigo(" AB ", 4), "AB");
    EXPECT_EQ(FmtLeerCodigo("12345", 4), "1234");
    EXPECT_EQ(FmtLeerCodigo("  7"), "  7");
    // The question shows the table name without its prefix, up to and including "TA_" in either
    // case.
    EXPECT_EQ(nombreParaPregunta("V_TA_MotivoVta"), "MotivoVta");
    EXPECT_EQ(nombreParaPregunta("ta_estados"), "estados");
}

TEST(TextoCodigo, DateMaskFillsLeftToRightSkippingSlashes)
{
    EdicionFecha e{QString(), 0};
    // Each result feeds the next key. After "12" the caret has to pass the slash, so the following
    // 0 lands on position 3, not 2.
    for (const QChar c : QStringLiteral("12052024"))
        e = ClsDatosOk(e.texto, e.caret, c, 10);
    EXPECT_EQ(e.texto, "12/05/2024");
    EXPECT_EQ(e.caret, 0);   // after the tenth position the caret is back at the start

    // A letter changes nothing; pasted letters turn into blanks on the next key.
    EXPECT_EQ(ClsDatosOk("12/05/2024", 4, u'x', 10).texto, "12/05/2024");
    // The typed x adds nothing itself, but the call still cleans the text: the "a" on position 1
    // becomes a blank.
    EXPECT_EQ(ClsDatosOk("1a/05/2024", 10, u'x', 10).texto, "1 /05/2024");
    // Backspace just after a slash blanks the digit before it.
    const EdicionFecha b = ClsDatosOk("12/05/2024", 3, QChar(8), 10);
    EXPECT_EQ(b.texto, "1 /05/2024");
    EXPECT_EQ(b.caret, 1);
    // Position 5 is a slash and is left alone, so the digit on 4 goes. Blanking instead of
    // deleting keeps the text ten long and the slashes in place.
    EXPECT_EQ(ClsDatosOk("12/05/2024", 6, QChar(8), 10).texto, "12/0 /2024");
}

TEST(Calendario, MonthNamesDaysAndFirstCell)
{
    EXPECT_EQ(NombreMes(3), "Marzo");
    EXPECT_EQ(NombreMes(13), "");
    EXPECT_EQ(Nromes("marzo"), 3);
    // Only the full month name counts, in any case; everything else tested gives 0.
    EXPECT_EQ(Nromes("Mar"), 0);
    EXPECT_EQ(CantidadDeDiasDelmes(2, 2024), 29);
    EXPECT_EQ(CantidadDeDiasDelmes(2, 2023), 28);
    // An unreadable year does no harm to December, whose length does not depend on it.
    EXPECT_EQ(CantidadDeDiasDelmes(12, "x"), 31);
    EXPECT_EQ(CantidadDeDiasDelmes(0, 2024), 0);
    // desplazamiento counts the empty cells before day 1 in a week that starts on Sunday, from 0
    // to 6.
    EXPECT_EQ(almanaque(9, 2024).desplazamiento, 0);     // 1 September 2024: a Sunday
    EXPECT_EQ(almanaque(6, 2024).desplazamiento, 6);     // 1 June 2024: a Saturday
    EXPECT_EQ(almanaque("3", "2024").desplazamiento, 5); // given as texts
    EXPECT_FALSE(almanaque(0, 2024).desplazamiento);
}

// The next number is the highest all-digit code plus one, after blanks and leading zeros are set
// aside: "0099" and " 100" give 101. Codes with a letter are skipped, no codes at all give 1, and
// a number too large for qint64 stops at its maximum instead of wrapping round.
TEST(AltaDirecta, NextNumberTakesAllDigitCodesAsNumbers)
{
    const struct
    {
        QStringList codigos;
        qint64 siguiente;
    } casos[] = {
        {{}, 1},
        {{"   7", "  12"}, 13},
        {{" 999", "1000"}, 1001},           // "1000" is counted: no code repeats
        {{" 999", "9003"}, 9004},
        {{"  AB", "A12", "  12"}, 13},
        {{"0099", " 100"}, 101},
        {{"99999999999999999999"}, std::numeric_limits<qint64>::max()},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codigos.join('|').toStdString());
        EXPECT_EQ(siguienteNumero(caso.codigos), caso.siguiente);
    }
    EXPECT_EQ(codigoNuevo(13, 4), "  13");
    EXPECT_EQ(codigoNuevo(1, 25), QString(24, u' ') + "1");
    // A number wider than the field keeps all its digits, unlike in FmtLeerCodigo, since cutting
    // it could repeat an existing code.
    EXPECT_EQ(codigoNuevo(12345, 4), "12345");
}

TEST(AltaDirecta, StoredDescriptionAndStatements)
{
    // The trimmed text has 13 characters and so gets 37 blanks to reach 50. The comma and both
    // quotes do not count as kept text, which leaves 47 in all.
    EXPECT_EQ(descripcionGuardada("  Caja, 'chica' "),
              QString("Caja chica" + QString(37, u' ')));
    EXPECT_EQ(descripcionGuardada(QString(60, u'a')), QString(50, u'a'));

    // This table takes four more columns with fixed values and the day. The date is passed in,
    // which keeps the expected statement the same on any day.
    EXPECT_EQ(sentenciaAlta("v_ta_cpra_vta", "IDCOND_CPRA_VTA", "DESCRIPCION", "   3", "Contado",
                            "", QDate(2024, 5, 12)),
              "INSERT INTO v_ta_cpra_vta (IDCOND_CPRA_VTA,DESCRIPCION,CantidadDias,"
              "HabilitadoPara,DtoMaximo,FechaHora_Grabacion) VALUES ('   3','Contado',1,'VC',"
              "100,'12/05/2024')");
    // Here the account is the extra column, trimmed of its blanks, and the quote in the
    // description is doubled. No date is written, so a null one will do.
    EXPECT_EQ(sentenciaAlta("V_MA_MANTENIMIENTOS", "CODIGO", "DESCRIPCION", "1", "O'Neil",
                            " 1101 ", QDate()),
              "INSERT INTO V_MA_MANTENIMIENTOS (CODIGO,DESCRIPCION,CUENTA) VALUES ('1',"
              "'O''Neil','1101')");

    // The function asks the callback for a value by column name and doubles quotes in the answer.
    // All eight inserts come back as one text, each opened by a line break.
    const QString lote = filasDeMotivo("V_TA_MotivoCpra", "  13", [](const QString &c) {
        return c == "CFI_IVARI2" ? QStringLiteral("it's") : QString();
    });
    EXPECT_TRUE(lote.startsWith("\r\nINSERT INTO V_TA_Input_Compras (IdMotivoCpra,CondIva,"));
    EXPECT_EQ(lote.count("\r\nINSERT INTO"), 8);
    EXPECT_TRUE(lote.contains("VALUES ('  13','   8',"));
    EXPECT_TRUE(lote.endsWith(",'it''s')"));
    EXPECT_TRUE(filasDeMotivo("v_ta_motivovta", "1", [](const QString &) { return QString(); })
                    .startsWith("\r\nINSERT INTO dbo.V_TA_Input_Ventas (IdMotivoVta,"));
}
