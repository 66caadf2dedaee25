// The print-data helpers: amounts in words, fixed-width numbers, the QR codes, notes, batch and
// serial lists and the file loaders, as tables of the values the prints rely on.
#include "printing/voucherdata/cargaarchivo.h"
#include "printing/voucherdata/codigosqr.h"
#include "printing/voucherdata/fmtnrofijo.h"
#include "printing/voucherdata/numeroaletras.h"
#include "printing/voucherdata/serieslotes.h"
#include "printing/voucherdata/textosnota.h"

#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "tests/support/db/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Caso
{
    const char *entrada;
    const char *esperado;
};

TEST(EnteroALetras, WordsOfWholeNumbers)
{
    const Caso casos[] = {
        {"0", "cero"},
        {"abc", "cero"},
        {"1", "un"},
        // Written as one word, they carry their stress.
        {"16", "dieciséis"},
        {"21", "veintiún"},
        {"22", "veintidós"},
        {"23", "veintitrés"},
        {"26", "veintiséis"},
        {"17", "diecisiete"},
        {"35", "treinta y cinco"},
        {"100", "cien"},
        {"115", "ciento quince"},
        {"234", "doscientos treinta y cuatro"},
        {"1000", "mil"},
        {"1234", "mil doscientos treinta y cuatro"},
        {"21000", "veintiún mil"},
        {"100000", "cien mil"},
        {"1000000", "un millón"},
        {"1500000", "un millón quinientos mil"},
        {"1001000", "un millón mil"},
        {"2001016", "dos millones mil dieciséis"},
        {"31000", "treinta y un mil"},
        {"2000001", "dos millones un"},
        {"2500000", "dos millones quinientos mil"},
        {"-1234", "menos mil doscientos treinta y cuatro"},
        {"1000000000234", "doscientos treinta y cuatro"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EnteroALetras(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado))
            << c.entrada;
}

TEST(NumeroALetras, AmountsWithCurrencyAndCents)
{
    const Caso casos[] = {
        {"1234,5", "mil doscientos treinta y cuatro Pesos con 50/100"},
        {"1234", "mil doscientos treinta y cuatro Pesos con 00/100"},
        {"1234,00", "mil doscientos treinta y cuatro Pesos"},
        {"0,07", "cero Pesos con 07/100"},
        {"0", "cero Pesos con 00/100"},
        {"-1234,50", "menos mil doscientos treinta y cuatro Pesos con 50/100"},
        {"-0,50", "cero Pesos con 50/100"},
        {"1 234,50", "mil doscientos treinta y cuatro Pesos con 50/100"},
        {"12,123", "doce Pesos con 12/100"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NumeroALetras(QString::fromUtf8(c.entrada), 0, QStringLiteral("Pesos"),
                                QStringLiteral("Centavos")),
                  QString::fromUtf8(c.esperado))
            << c.entrada;

    EXPECT_EQ(NumeroALetras(QStringLiteral("200,50")), QStringLiteral("doscientos con 50/100"));
    EXPECT_EQ(NumeroALetras(QStringLiteral("5"), 0, QStringLiteral(" Pesos ")),
              QStringLiteral("cinco Pesos con 00/100"));
    // The receipt's form: its total in the regional form, " Pesos " and no cents word.
    EXPECT_EQ(NumeroALetras(QStringLiteral("1500,5"), 0, QStringLiteral(" Pesos ")),
              QStringLiteral("mil quinientos Pesos con 50/100"));
}

TEST(NumeroALetras, WidthCutsOrPadsTheLine)
{
    const QString cortada = NumeroALetras(QStringLiteral("1234,50"), 20, QStringLiteral("Pesos"));
    EXPECT_EQ(cortada, QStringLiteral("mil doscientos trein"));
    const QString rellena = NumeroALetras(QStringLiteral("7"), 20, QStringLiteral("Pesos"));
    EXPECT_EQ(rellena.size(), 31);
    EXPECT_EQ(rellena, QStringLiteral("siete Pesos          con 00/100"));
}

TEST(FmtNroFijo, DigitsOnlyWithFixedWidths)
{
    struct Fijo { const char *valor; int ancho; int decimales; const char *esperado; };
    const Fijo casos[] = {
        {"1234,5", 13, 2, "000000000123450"},
        {"7", 13, 2, "000000000000700"},
        {"0,123456", 13, 6, "0000000000000123456"},
        {"0,1234567", 13, 6, "0000000000000123456"},
        {"-5,5", 3, 2, "-00550"},
        {"", 13, 2, "000000000000000"},
        {"42", 0, 0, "42"},
    };
    for (const Fijo &c : casos)
        EXPECT_EQ(FmtNroFijo(QString::fromUtf8(c.valor), c.ancho, c.decimales),
                  QString::fromUtf8(c.esperado))
            << c.valor;
}

TEST(CodigosQR, VoucherTypeFromOwnCodeElseFromTypeAndLetter)
{
    struct Tipo { const char *tc; const char *letra; bool fce; const char *propio; int codigo; };
    const Tipo casos[] = {
        {"FC", "A", false, "", 1},     {"ND", "A", false, "", 2},
        {"NC", "A", false, "", 3},     {"FC", "B", false, "", 6},
        {"NC", "B", false, "", 8},     {"FC", "C", false, "", 11},
        {"fc", "b", true, "", 206},    {"FCE", "A", false, "", 201},
        {"NC", "C", true, "", 213},    {"FC", "M", false, "", 51},
        {"FC", "B", false, "6", 6},    {"FC", "B", false, "201", 201},
        {"RM", "R", false, "", 0},     {"FC", "X", false, "", 0},
        {"OT", "X", false, "91", 91},  {"FC", "A", false, "abc", 1},
    };
    for (const Tipo &c : casos)
        EXPECT_EQ(CodigoTipoComprobanteQR(QString::fromUtf8(c.tc), QString::fromUtf8(c.letra),
                                          c.fce, QString::fromUtf8(c.propio)),
                  c.codigo)
            << c.tc << c.letra << c.propio;

    const std::pair<const char *, int> documentos[] = {
        {"CUIT", 80}, {"cuil", 86}, {" DNI ", 96}, {"80", 80}, {"96", 96}, {"", 99},
        {"PASAPORTE", 99}, {"0", 99},
    };
    for (const auto &[tipo, codigo] : documentos)
        EXPECT_EQ(CodigoTipoDocumentoQR(QString::fromUtf8(tipo)), codigo) << tipo;
}

TEST(TextosNota, ApostropheAndRichTextAccents)
{
    EXPECT_FALSE(TieneApostrofe(QString()));
    EXPECT_TRUE(TieneApostrofe(QStringLiteral("D'Angelo")));
    QString texto = QStringLiteral("Canci\\f3n r\\E1pida Men\u00fa \\e9\\ED");
    const QString devuelto = RestauraAcentosRtf(texto);
    EXPECT_EQ(texto, QStringLiteral("Canción rápida Menu éí"));
    EXPECT_EQ(devuelto, texto);
}

TEST(SeriesLotes, SplitsListsAndPicksBatchesWithSerials)
{
    QStringList lista;
    EXPECT_EQ(Cuenta_Series_Y_Lotes(QStringLiteral("A|B"), lista), 2);
    EXPECT_EQ(lista, (QStringList{"A", "B", ""}));
    EXPECT_EQ(Cuenta_Series_Y_Lotes(QStringLiteral(" |A | B|"), lista), 2);
    EXPECT_EQ(lista, (QStringList{"A", "B", ""}));
    EXPECT_EQ(Cuenta_Series_Y_Lotes(QStringLiteral("  "), lista), 0);
    EXPECT_EQ(lista, QStringList{""});
    EXPECT_EQ(Cuenta_Series_Y_Lotes(QStringLiteral("solo"), lista), 1);

    QString lotes = QStringLiteral("L1|L2|L3");
    EXPECT_EQ(Cuenta_Series_Lotes(lotes, QStringLiteral("2|0|5")), QStringLiteral("L1 L3 "));
    lotes = QStringLiteral("L1|L2");
    EXPECT_EQ(Cuenta_Series_Lotes(lotes, QString()), QString());
    lotes = QStringLiteral("L1\u00ff|L2");
    EXPECT_EQ(Cuenta_Series_Lotes(lotes, QStringLiteral("1,5|0")), QStringLiteral("L1 "));
    EXPECT_EQ(lotes, QStringLiteral("L1|L2"));
}

// The loaders put exactly the file's bytes into the field, whole or in 1024-byte pieces.
TEST(CargaArchivo, FieldsHoldTheFileBytes)
{
    TestDatabase tdb;
    QTemporaryDir dir;
    for (int largo : {0, 1000, 2048, 2500}) {
        const QString ruta = dir.filePath(QStringLiteral("f%1.bin").arg(largo));
        QByteArray bytes(largo, Qt::Uninitialized);
        for (int i = 0; i < largo; ++i)
            bytes[i] = char(i * 7 + largo);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        tdb.exec(QStringLiteral("DELETE FROM Aux_MV_CpteQR"));
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Aux_MV_CpteQR WHERE 1 = 0"), tdb.connection(),
                ado::adOpenDynamic, ado::adLockOptimistic);
        rs.addNew();
        rs.field(QStringLiteral("TC")).setValue(QStringLiteral("FC"));
        ado::Field entero = rs.field(QStringLiteral("QR_AFIP"));
        ado::Field bloques = rs.field(QStringLiteral("IMG_AFIP"));
        CargaArchivoEnCampo(entero, ruta);
        CargaArchivoEnCampoPorBloques(bloques, ruta);
        ado::Field faltante = rs.field(QStringLiteral("LOGO_EMPRESA"));
        CargaArchivoEnCampoPorBloques(faltante, dir.filePath(QStringLiteral("no.jpg")));
        rs.update();

        ado::Recordset leido;
        leido.open(QStringLiteral("SELECT QR_AFIP, IMG_AFIP, LOGO_EMPRESA FROM Aux_MV_CpteQR"),
                   tdb.connection());
        ASSERT_FALSE(leido.eof());
        EXPECT_EQ(leido.field(0).value().toByteArray(), bytes) << largo;
        EXPECT_EQ(leido.field(1).value().toByteArray(), bytes) << largo;
        EXPECT_TRUE(leido.field(2).value().isNull());
        if (largo == 0) {
            EXPECT_TRUE(leido.field(0).value().isNull());
        }
    }
}

} // namespace
