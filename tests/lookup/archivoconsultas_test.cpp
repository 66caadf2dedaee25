/*
 * Checks the file of lookup definitions, a run of fixed-width records that each give a title, a
 * table or view, its columns and a filter. The tests write records through Lib_ClsCons3,
 * CreaMascaraTropa or lookup::appendDefinitions, then compare raw bytes or read them back with
 * MascaraConsulta::fromBytes and lookup::findDefinition. The byte offsets used here all follow
 * from the record length of 1202, so a change to any field width breaks several tests at once.
 */
#include "lookup/archivoconsultas.h"
#include "lookup/gclscons.h"
#include "platform/ado/exception.h"
#include "tests/support/testfiles.h"
#include "tests/support/programfolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Pads with blanks to the width of a record field. The text must fit, because nothing is cut here.
QByteArray field(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// The title is the same for all of these records, as no test that uses them looks at it.
MascaraConsulta record(const QString &vista, const QString &columnas,
                       const QString &filtro = QString())
{
    MascaraConsulta r;
    r.TituloConsulta = QStringLiteral("T");
    r.VistaConsulta = vista;
    r.ColumnasConsulta = columnas;
    r.FiltroConsulta = filtro;
    return r;
}

struct Defecto
{
    const char *titulo;
    const char *vista;
    const char *columnas;
};

// The order matters: entry i is compared with the record at byte i * 1202 of the file.
const Defecto Defectos[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"VINCULARI", "MA_VINCULARI", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

} // namespace

TEST(ArchivoConsultas, DefaultsAreElevenBlankPaddedRecordsInOrder)
{
    TempProgramFolder folder;
    Lib_ClsCons3 &cons = gClsCons();
    // Two calls must give the same object, because callers pass settings and results through its
    // fields.
    EXPECT_EQ(&cons, &gClsCons());
    cons.gRutaMascaraConsultas = folder.filePath(QStringLiteral("consultas.xqj"));
    cons.CreaMascarasDefault();

    const QByteArray bytes = readAll(cons.gRutaMascaraConsultas);
    // A record is 100 + 100 + 500 + 500 bytes of text plus CR LF, which makes 1202.
    ASSERT_EQ(bytes.size(), 11 * 1202);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i + 1);
        const Defecto &d = Defectos[i];
        const QByteArray expected = field(d.titulo, 100) + field(d.vista, 100)
            + field(d.columnas, 500) + QByteArray(500, ' ') + "\r\n";
        EXPECT_EQ(bytes.mid(i * 1202, 1202), expected);
    }
    // The object outlives this test, so its path is cleared to keep it from pointing later tests
    // at this folder.
    cons.gRutaMascaraConsultas.clear();
}

TEST(ArchivoConsultas, AppendsAfterTheLastWholeRecordAndFindsSpellingsOfTheFileName)
{
    TempProgramFolder folder;
    // 11 records and 500 stray bytes, under another spelling of the name.
    const QString existing = folder.filePath(QStringLiteral("Consultas.xqj"));
    // The file has 13722 bytes, but whole records end at 11 * 1202 = 13222. The new record has to
    // start there and overwrite the stray bytes, or every later record would be read out of step.
    writeAll(existing, QByteArray(11 * 1202 + 500, 'x'));

    CreaMascaraTropa(QStringLiteral("V_MV_TROPA"));
    // Adds no record: the size checked below leaves room for the first call's record only.
    CreaMascaraTropa(QStringLiteral("MA_CUENTAS"));

    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, QStringList({"CONSULTASLEN.XQJ", "Consultas.xqj"}));
    const QByteArray bytes = readAll(existing);
    ASSERT_EQ(bytes.size(), 12 * 1202);
    // 13222 is the start of the twelfth record, the one just appended.
    const MascaraConsulta tropa = MascaraConsulta::fromBytes(bytes.mid(13222));
    EXPECT_EQ(tropa.TituloConsulta.trimmed(), "TROPA");
    EXPECT_EQ(tropa.VistaConsulta.trimmed(), "V_MV_TROPA");
    EXPECT_EQ(tropa.ColumnasConsulta.trimmed(),
              "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|");
    // The same call also stores the widths of the new view, one for each of its seven columns.
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("CONSULTASLEN.XQJ"))),
              "\"V_MV_TROPA\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|"
              "1933.724|\"\r\n");

    // The name goes in as lower case and is found below as upper case, so neither writing nor
    // finding depends on case.
    CreaMascaraTropa(QStringLiteral("v_mv_tropa_stock"));
    MascaraConsulta stock;
    ASSERT_TRUE(lookup::findDefinition(existing, QStringLiteral("V_MV_TROPA_STOCK"), &stock));
    EXPECT_EQ(stock.TituloConsulta.trimmed(), "TROPA_STOCK");
    // columnas() drops the outer bars and turns the inner ones into commas, ready for a SELECT.
    EXPECT_EQ(stock.columnas(), "idTropa,categoria,secuencia,lado,kg,comprador,fecha,"
                                "idPlanilla,id");
}

TEST(ArchivoConsultas, AFileThatCannotBeWrittenReachesTheCaller)
{
    TempProgramFolder folder;
    Lib_ClsCons3 cons;
    // The folder "falta" does not exist, so the file cannot be created.
    cons.gRutaMascaraConsultas = folder.filePath(QStringLiteral("falta/consultas.xqj"));
    try {
        cons.CreaMascarasDefault();
        // Reached only if nothing was thrown; without it a silent failure would pass.
        FAIL() << "no error";
    } catch (const ado::Exception &error) {
        EXPECT_EQ(error.number(), 75);
    }
}

TEST(ArchivoConsultas, RecordTextsAreWindows1252CutToTheirWidth)
{
    // The columns text is 600 characters long for a field of 500, so its last 100 must be dropped
    // without moving the filter, which starts at byte 700.
    MascaraConsulta r = record(QStringLiteral("V_TA_AÑO"), QString(600, u'c'),
                               QStringLiteral("Código = 'ñ'"));
    const QByteArray bytes = r.toBytes();
    ASSERT_EQ(bytes.size(), 1202);
    EXPECT_EQ(bytes.mid(100, 8), "V_TA_A\xD1O");
    EXPECT_EQ(bytes.mid(200, 500), QByteArray(500, 'c'));
    // The literal is split because a hex escape takes in every hex digit that follows, and the d
    // of "digo" is one. The two blanks at the end are the start of the padding.
    EXPECT_EQ(bytes.mid(700, 14), "C\xF3" "digo = '\xF1'  ");
    EXPECT_EQ(bytes.right(2), "\r\n");
    EXPECT_EQ(MascaraConsulta::fromBytes(bytes).filtro(), "Código = 'ñ'");
}

TEST(ArchivoConsultas, FindingADefinition)
{
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("consultas.xqj"));
    MascaraConsulta none;
    // A file that does not exist counts as "not found" and is no error.
    EXPECT_FALSE(lookup::findDefinition(path, QStringLiteral("VT_CLIENTES"), &none));

    // Fill the editor leaves: NUL and 0xFF around the names and filters.
    const QString fill = QString(QChar(0)) + QChar(0xFF);
    // Creates the file as well, since the folder is still empty. The order of the first two
    // records decides which VT_CLIENTES is found.
    lookup::appendDefinitions(path, {
        record(QStringLiteral("  vt_clientes"), QStringLiteral("|RAZON_SOCIAL|CODIGO|")),
        record(QStringLiteral("VT_CLIENTES"), QStringLiteral("|OTRA|")),
        record(QStringLiteral("SOLO_BARRAS"), QStringLiteral("||")),
        record(QStringLiteral("EN_BLANCO"), QStringLiteral("   ")),
        record(QStringLiteral("MA_CUENTAS") + fill, QStringLiteral("|DESCRIPCION|"),
               fill + QStringLiteral(" TIPOVISTA = 'CL' ") + fill),
    });

    struct Case { const char *asked; const char *tabla; const char *columnas; const char *filtro; };
    const Case cases[] = {
        {"VT_CLIENTES", "vt_clientes", "RAZON_SOCIAL,CODIGO", ""},  // the first one wins
        {" Vt_Clientes ", "vt_clientes", "RAZON_SOCIAL,CODIGO", ""},
        {"solo_barras", "SOLO_BARRAS", "*", ""},
        {"EN_BLANCO", "EN_BLANCO", "*", ""},
        {"ma_cuentas", "MA_CUENTAS", "DESCRIPCION", "TIPOVISTA = 'CL'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        MascaraConsulta found;
        ASSERT_TRUE(lookup::findDefinition(path, QString::fromLatin1(c.asked), &found));
        // The name comes back as stored, without blanks or fill, and not as it was asked for.
        EXPECT_EQ(found.tabla(), QString::fromLatin1(c.tabla));
        EXPECT_EQ(found.columnas(), QString::fromLatin1(c.columnas));
        EXPECT_EQ(found.filtro(), QString::fromLatin1(c.filtro));
    }
    EXPECT_FALSE(lookup::findDefinition(path, QStringLiteral("VT_PROVEEDORES"), &none));
}
