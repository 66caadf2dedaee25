// An invoice B printed whole: its rows in order, the voucher-wide texts on every row, the image
// row with a QR that decodes to the tax authority's JSON, the logos, and a second run.
#include "printdatafixture.h"

#include "tests/support/pdftext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString numero = QStringLiteral("000100000123B");

class InvoiceTest : public PrintDataTest
{
protected:
    void SetUp() override
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, CodCpteAfip, Moneda,"
            " Importe, DocumentoTipo, DocumentoNumero, UNegocio, CondicionIva) VALUES ('FC',"
            " '000100000123B', 0, '2024-12-05 00:00:00', '6', '1', 1234.5, 'CUIT',"
            " '20-12345678-3', ' 02 ', '5')"));
        tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IdComprobante, CAE)"
                                " VALUES ('FC', '000100000123B', '74123456789012')"));
        const char *notas[][3] = {
            {"EN", "Cliente D''Angelo", "0"}, {"OC", "Flete a ''obra''", "50"},
            {"PP", "Gracias por su compra", "0"}, {"OC", "Seguro", "0"},
        };
        for (const auto &n : notas)
            tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante,"
                                    " IdComplemento, Tipo_Obs, Observacion, Importe,"
                                    " Importe_S_IVA, NroViaje) VALUES ('FC', '000100000123B', 0,"
                                    " '%1', '%2', %3, %3, 'V1')")
                         .arg(QString::fromUtf8(n[0]), QString::fromUtf8(n[1]),
                              QString::fromUtf8(n[2])));
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo,"
            " Descripcion, IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA, Nro_Lote,"
            " Nro_Serie, CANTIDAD_ORIGEN, EntregadoMOstrador) VALUES"
            " ('FC', '000100000123B', 0, 'A1', 'Tornillo', 'UN', 2, 100, 200, 100, 21, 'L1|L2',"
            "  '3|0', 2, NULL),"
            " ('FC', '000100000123B', 0, 'A''2', 'Caja', 'UN', 1, 50, 50, 40, 21, 'D7', '',"
            "  1, 0),"
            " ('FC', '000100000123B', 0, 'A3', 'Cable', 'MT', 4, 10, 40, 10, 0, NULL, NULL,"
            "  4, 2.5)"));
        tdb.exec(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION,"
                                " CodigoArtProveedor) VALUES ('A1', 'Tornillo', 'PROV-9')"));
        tdb.exec(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion)"
                                " VALUES ('D7', 'ADUANA', 'CHINA')"));
        setting(QStringLiteral("CUIT"), QStringLiteral("30-71234567-9"));
        setting(QStringLiteral("entregado_mostrador"), QStringLiteral("SI"));
        setting(QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral(" si "));
        setting(QStringLiteral("FormaDePago_UN_02"), QStringLiteral("x"),
                QStringLiteral("  Contado, 10% de descuento  "));
    }

    // The text of the QR image, read back by a barcode reader.
    static QString decode(const QByteArray &png)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        writeFile(path, png);
        return qrText(path);
    }
};

TEST_F(InvoiceTest, RowsInOrderWithTheVoucherWideTexts)
{
    EXPECT_EQ(printOne(QStringLiteral("FC"), numero), 0);
    const auto rs = rows();
    EXPECT_EQ(kinds(rs), (QStringList{"", "3", "M", "3", "IN", "IN", "XX", "IN", "ZZ", "3", "M",
                                      "3", "OC", "OC", ""}));
    for (const auto &r : rs) {
        EXPECT_EQ(r["USUARIO"].toString(), QStringLiteral("Caja01|vendedor"));
        EXPECT_EQ(r["TC"].toString(), QStringLiteral("FC"));
        EXPECT_EQ(r["IDCOMPROBANTE"].toString(), numero);
        EXPECT_EQ(r["IDCOMPLEMENTO"].toInt(), 0);
        EXPECT_EQ(r["ENCABEZADO"].toString(), QStringLiteral("Cliente D'Angelo"));
        EXPECT_EQ(r["IMPORTEENLETRAS"].toString(),
                  QStringLiteral(" mil doscientos treinta y cuatro Pesos con 50/100"));
        EXPECT_EQ(r["FORMADEPAGO"].toString(), QStringLiteral("Contado, 10% de descuento"));
    }
    EXPECT_EQ(rs[2]["SECCION"].toString(),
              QStringLiteral("Insumos - Materiales Utilizados - Productos"));
    EXPECT_EQ(rs[10]["SECCION"].toString(),
              QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));

    // Letter B, price without VAT: VAT added to price and total, not to the net price.
    const auto &tornillo = rs[4];
    EXPECT_EQ(tornillo["COLUMNA1"].toString(), QStringLiteral("A1"));
    EXPECT_EQ(tornillo["IDARTICULO"].toString(), QStringLiteral("A1"));
    EXPECT_EQ(tornillo["COLUMNA4"].toString(), QStringLiteral("2"));
    EXPECT_EQ(tornillo["COLUMNA5"].toString(), QStringLiteral("121,00"));
    EXPECT_EQ(tornillo["COLUMNA6"].toString(), QStringLiteral("242,00"));
    EXPECT_EQ(tornillo["COLUMNA7"].toString(), QStringLiteral("100,00"));
    EXPECT_EQ(tornillo["COLUMNA8"].toString(), QStringLiteral("L1"));
    EXPECT_EQ(tornillo["COLUMNA9"].toString(), QStringLiteral("30"));
    EXPECT_EQ(tornillo["COLUMNA16"].toString(), QStringLiteral("Tornillo"));
    EXPECT_DOUBLE_EQ(tornillo["COLUMNA17"].toDouble(), 21);
    EXPECT_EQ(tornillo["PIEDEPAGINA"].toString(), QStringLiteral("PROV-9"));

    // A price that differs from its net price keeps it; the code keeps its apostrophe; a
    // registered dispatch without batches in the series list gives its own row.
    const auto &caja = rs[5];
    EXPECT_EQ(caja["COLUMNA1"].toString(), QStringLiteral("A'2"));
    EXPECT_EQ(caja["COLUMNA5"].toString(), QStringLiteral("50,00"));
    EXPECT_EQ(caja["COLUMNA8"].toString(), QStringLiteral("D7"));
    EXPECT_EQ(caja["PIEDEPAGINA"].toString(), QString());
    EXPECT_EQ(rs[6]["SECCION"].toString(), QStringLiteral("D7 - ADUANA Orig.CHINA"));

    const auto &cable = rs[7];
    EXPECT_EQ(cable["COLUMNA2"].toString(), QStringLiteral("Cable *** ENTREGADO : 2.5 ***"));
    EXPECT_EQ(cable["COLUMNA5"].toString(), QStringLiteral("10,00"));
    EXPECT_EQ(rs[8]["SECCION"].toString(), QStringLiteral("L1"));

    const auto &flete = rs[12];
    EXPECT_EQ(flete["COLUMNA2"].toString(), QStringLiteral("Flete a obra"));
    EXPECT_EQ(flete["COLUMNA3"].toString(), QStringLiteral("0"));
    EXPECT_EQ(flete["COLUMNA6"].toString(), QStringLiteral("50,00"));
    EXPECT_EQ(flete["COLUMNA13"].toString(), QStringLiteral("V1"));
    EXPECT_EQ(rs[13]["COLUMNA6"].toString(), QStringLiteral("0,00"));
    EXPECT_EQ(rs[14]["PIEDEPAGINA"].toString(), QStringLiteral("Gracias por su compra"));
}

TEST_F(InvoiceTest, ImageRowCarriesTheTaxQrAndLogos)
{
    QDir(folder.path()).mkdir(QStringLiteral("img"));
    writeFile(folder.filePath(QStringLiteral("img/logo.jpg")), QByteArray(3000, 'L'));
    setting(QStringLiteral("RutaImagenes"), folder.filePath(QStringLiteral("img/")));

    ASSERT_EQ(printOne(QStringLiteral("FC"), numero), 0);
    ado::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Aux_MV_CpteQR"), tdb.connection());
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("Usuario")).toString(), QStringLiteral("CAJA01|VENDEDOR"));
    EXPECT_EQ(rs.field(QStringLiteral("IdComprobante")).toString(), numero);
    EXPECT_EQ(rs.field(QStringLiteral("muestra_logo")).toString(), QStringLiteral("CE"));
    EXPECT_EQ(rs.field(QStringLiteral("IMG_AFIP")).value().toByteArray(), QByteArray(1500, 'a'));
    EXPECT_EQ(rs.field(QStringLiteral("LOGO_EMPRESA")).value().toByteArray(),
              QByteArray(3000, 'L'));

    const QString url = decode(rs.field(QStringLiteral("QR_AFIP")).value().toByteArray());
    const QString prefix = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
    ASSERT_TRUE(url.startsWith(prefix)) << url.toStdString();
    const QByteArray json = QByteArray::fromBase64(url.mid(prefix.size()).toLatin1());
    EXPECT_EQ(json, QByteArray("{\"ver\":1,\"fecha\":\"2024-12-05\",\"cuit\":30712345679,"
                               "\"ptoVta\":1,\"tipoCmp\":6,\"nroCmp\":123,\"importe\":1234.5,"
                               "\"moneda\":\"PES\",\"ctz\":1,\"tipoDocRec\":80,"
                               "\"nroDocRec\":20123456783,\"tipoCodAut\":\"E\","
                               "\"codAut\":74123456789012}"));
    EXPECT_FALSE(QJsonDocument::fromJson(json).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE "
                                    "Clave = 'CFGFECHAINICIOEFACARCA'"))
                  .toString(),
              QStringLiteral("01/12/2024"));
}

// The tax logo follows the ARCA start date; no company logo file gives "NO" and no image;
// a foreign currency passes "DOL" and the day's last rate.
TEST_F(InvoiceTest, LogoByStartDateAndForeignCurrency)
{
    setting(QStringLiteral("cfgFechaInicioeFacARCA"), QStringLiteral("06/12/2024"));
    tdb.exec(QStringLiteral("UPDATE V_MV_CPTE SET Moneda = '2', CodCpteAfip = NULL"));
    tdb.exec(QStringLiteral("INSERT INTO ta_monedas VALUES ('2', 'Dólares')"));
    tdb.exec(QStringLiteral("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES"
                            " ('2024-12-05 09:00:00', 1000), ('2024-12-05 15:30:00', 1050.25),"
                            " ('2024-12-06 09:00:00', 1100)"));

    ASSERT_EQ(printOne(QStringLiteral("FC"), numero), 0);
    ado::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Aux_MV_CpteQR"), tdb.connection());
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("muestra_logo")).toString(), QStringLiteral("NO"));
    EXPECT_TRUE(rs.field(QStringLiteral("LOGO_EMPRESA")).isNull());
    EXPECT_EQ(rs.field(QStringLiteral("IMG_AFIP")).value().toByteArray(), QByteArray("afip-logo"));
    const QString url = decode(rs.field(QStringLiteral("QR_AFIP")).value().toByteArray());
    const QJsonObject o = QJsonDocument::fromJson(
                              QByteArray::fromBase64(url.section(u'=', 1).toLatin1()))
                              .object();
    EXPECT_EQ(o["moneda"].toString(), QStringLiteral("DOL"));
    EXPECT_DOUBLE_EQ(o["ctz"].toDouble(), 1050.25);
    // The rate's day reaches the server in the one form every login reads alike.
    const QStringList cotizaciones =
        faults.executed().filter(QStringLiteral("TA_COTIZACION"), Qt::CaseInsensitive);
    ASSERT_FALSE(cotizaciones.isEmpty());
    EXPECT_TRUE(cotizaciones.first().contains(QStringLiteral("= '20241205'")))
        << cotizaciones.first().toStdString();
    EXPECT_EQ(o["tipoCmp"].toInt(), 6);
    EXPECT_EQ(rows().first()["IMPORTEENLETRAS"].toString(),
              QStringLiteral(" mil doscientos treinta y cuatro Dólares con 50/100"));
}

TEST_F(InvoiceTest, SecondRunReplacesTheRows)
{
    ASSERT_EQ(printOne(QStringLiteral("FC"), numero), 0);
    const int first = count(QStringLiteral("Aux_MV_Cpte"));
    tdb.exec(QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario, TC) VALUES ('OTRA|PC', 'FC')"));
    ASSERT_EQ(printOne(QStringLiteral("FC"), numero), 0);
    EXPECT_EQ(count(QStringLiteral("Aux_MV_Cpte"), QStringLiteral("Usuario = 'Caja01|vendedor'")),
              first);
    EXPECT_EQ(count(QStringLiteral("Aux_MV_Cpte"), QStringLiteral("Usuario = 'OTRA|PC'")), 1);
    EXPECT_EQ(count(QStringLiteral("Aux_MV_CpteQR")), 1);
}

// A rejected item row is shown (unattended: not shown), logged and counted; the other rows
// are still written.
TEST_F(InvoiceTest, RejectedRowIsReportedAndCounted)
{
    tdb.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON Aux_MV_Cpte"
                            " WHEN NEW.Columna1 = 'A3'"
                            " BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END"));
    for (const bool desatendido : {false, true}) {
        ScriptedDialogs dialogs;
        if (!desatendido)
            dialogs.answer(1);
        DB_Dll::Desatendido sinPreguntas(db, desatendido);
        EXPECT_EQ(printOne(QStringLiteral("FC"), numero), 1);
        ASSERT_EQ(dialogs.asked().size(), desatendido ? 0 : 1);
        if (!desatendido)
            EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("fila rechazada")));
        EXPECT_EQ(QString::fromLatin1(errorLog()).count(QStringLiteral("GrabaInsumos")),
                  desatendido ? 2 : 1);
        EXPECT_EQ(kinds(rows()).count(QStringLiteral("IN")), 2);
        EXPECT_EQ(kinds(rows()).count(QStringLiteral("ZZ")), 1);
    }
}

// A source that cannot be read is a failure of the run even though the database object
// handled it: answered Ignore at every box, or unattended with no box at all, the count is
// above 0. A voucher list that cannot be read keeps the workstation's earlier rows.
TEST_F(InvoiceTest, AnUnreadableSourceIsCountedAttendedOrNot)
{
    struct Caso
    {
        const char *tabla;
        int preguntas;          // boxes when watched
        bool filasViejas;       // the rows of the previous run stay
    };
    const Caso casos[] = {
        {"V_MV_CPTE", 1, true},
        {"V_MV_CPTE_ELECTRONICOS", 3, false},
        {"V_MV_CPTEINSUMOS", 1, false},
        {"V_MV_CPTE_Observ", 4, false},
    };
    for (const bool desatendido : {false, true}) {
        for (const Caso &c : casos) {
            const QString tabla = QString::fromLatin1(c.tabla);
            ASSERT_EQ(printOne(QStringLiteral("FC"), numero), 0) << c.tabla;
            tdb.exec(QStringLiteral("UPDATE Aux_MV_Cpte SET Columna1 = 'viejo'"));
            tdb.exec(QStringLiteral("ALTER TABLE %1 RENAME TO Oculta").arg(tabla));
            ScriptedDialogs dialogs;
            if (!desatendido)
                for (int i = 0; i < c.preguntas; ++i)
                    dialogs.answer(ui::AnswerIgnore);
            DB_Dll::Desatendido sinPreguntas(db, desatendido);
            EXPECT_GT(printOne(QStringLiteral("FC"), numero), 0) << c.tabla << desatendido;
            EXPECT_EQ(dialogs.asked().size(), desatendido ? 0 : c.preguntas) << c.tabla;
            EXPECT_EQ(count(QStringLiteral("Aux_MV_Cpte"), QStringLiteral("Columna1 = 'viejo'"))
                          > 0,
                      c.filasViejas)
                << c.tabla;
            tdb.exec(QStringLiteral("ALTER TABLE Oculta RENAME TO %1").arg(tabla));
        }
    }
}

} // namespace
