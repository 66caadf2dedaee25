// Budget links in the message, and a budget's documents published on the local HTTPS peer.
#include "tests/mail/mailtest.h"

#include "database/databases.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "settings/randomgen.h"
#include "tests/support/xlsxread.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBrowser>

namespace {

class LinkTest : public MailTest
{
protected:
    LinkTest()
        : temp("TEMP", tmp.path().toUtf8())
        , tmpVar("TMP", tmp.path().toUtf8())
    {
        instalacion(QStringLiteral("PortalPresupuestos=https://portal.test\r\n"));
        GrabaDfg(QStringLiteral("GeneralinkPrespuesto"), QStringLiteral("si"));
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, email) VALUES "
            "(7, 'Compras', 'compras@cliente.com'), (8, 'Sin correo', '')"));
    }
    ~LinkTest() override { gImpresion() = VornImpresion(); }

    // The form loaded for budget PR 0001-00000033-A of account C7.
    FrmEnviar &presupuesto(const QString &para, const QString &mensaje)
    {
        FrmEnviar &f = form();
        f.setTexto(1, para);
        f.setTexto(3, mensaje);
        f.TC = QStringLiteral("PR");
        f.IdComprobante = QStringLiteral("000100000033A");
        f.Cuenta = QStringLiteral("C7");
        return f;
    }

    void enlaza(FrmEnviar &f)
    {
        QString archivo, adjunto;
        f.ObtenerLink(QString(), QString(), QString(), true, archivo, adjunto);
    }

    QTemporaryDir tmp;
    ScopedEnv temp;
    ScopedEnv tmpVar;
};

const QRegularExpression Ancla(QStringLiteral(
    "<a href='https://portal\\.test/ac/budget_file\\?id=C[1-9]{2}[1-9]7[1-9]&ib=(\\d+)"
    "&idc=(\\d+)'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>\\."));

} // namespace

TEST(EncubreId, EachCharacterStandsAtItsPlaceAmongRandomDigits)
{
    seedRandom(7);
    const QString oculto = FrmEnviar::EncubreId(QStringLiteral("12 4"));
    ASSERT_EQ(oculto.size(), 12);
    EXPECT_EQ(oculto[0], u'1');
    EXPECT_EQ(oculto[4], u'2');
    EXPECT_EQ(oculto[8], u' ');
    EXPECT_EQ(oculto[9], u'4');
    for (int i : {1, 2, 3, 5, 6, 7, 10, 11})
        EXPECT_TRUE(oculto[i] >= u'1' && oculto[i] <= u'9') << i;
    EXPECT_NE(FrmEnviar::EncubreId(QStringLiteral("12 4")), oculto);
}

TEST_F(LinkTest, LinkModeReplacesTheEarlierLinkAndNamesTheContact)
{
    FrmEnviar &f = presupuesto(QStringLiteral("compras@cliente.com"), QStringLiteral("Hola"));
    enlaza(f);
    enlaza(f);
    const QString mensaje = f.texto(3);
    EXPECT_EQ(mensaje.count(QStringLiteral("<a href='")), 1) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Hola\r\n\r\n\r\n<a href='")))
        << mensaje.toStdString();
    const QRegularExpressionMatch m = Ancla.match(mensaje);
    ASSERT_TRUE(m.hasMatch()) << mensaje.toStdString();
    EXPECT_EQ(m.captured(1), QStringLiteral("106"));
    EXPECT_EQ(m.captured(2), QStringLiteral("7"));
}

// An empty recipient box never picks the contact whose address is empty.
TEST_F(LinkTest, EmptyRecipientsLinkNoContact)
{
    GrabaDfg(QStringLiteral("DATABASE_ID_WEB"), QStringLiteral(" 12 "));
    FrmEnviar &f = presupuesto(QString(), QString());
    enlaza(f);
    const QRegularExpressionMatch m = Ancla.match(f.texto(3));
    ASSERT_TRUE(m.hasMatch()) << f.texto(3).toStdString();
    EXPECT_EQ(m.captured(1), QStringLiteral("12"));
    EXPECT_EQ(m.captured(2), QStringLiteral("0"));
}

TEST_F(LinkTest, NoBudgetLeavesTheMessageUntouched)
{
    const QString viejo = QStringLiteral("Hola\r\n<a href='x'> 'y' </a>.");
    FrmEnviar &f = presupuesto(QString(), viejo);
    f.TC = QStringLiteral("FC");
    enlaza(f);
    EXPECT_EQ(f.texto(3), viejo);
}

// Document mode prints the budget, publishes it under its number in the customer's budget
// folder, records it once against the account and leaves the link as the message.
TEST_F(LinkTest, DocumentModePublishesTheBudgetAndRecordsItOnce)
{
    UploadPeer peer;
    ASSERT_TRUE(peer.server.started());
    publicaEn(peer, QStringLiteral("PortalPresupuestos=https://portal.test\r\n"));
    GrabaDfg(QStringLiteral("eMail_formatoadjunto"), QStringLiteral("XLS"));
    gImpresion() = VornImpresion();
    gImpresion().setCarpetaReportes(QStringLiteral(KQ_DEFAULT_REPORTS_DIR "/"));
    sesion().claveSesion = QStringLiteral("CAJA01|ANA");
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Importe) "
        "VALUES ('PR', '000100000033A', 0, '2024-05-02 00:00:00', 'C7', 120);"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo,"
        " Descripcion, IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA,"
        " CANTIDAD_ORIGEN) VALUES ('PR', '000100000033A', 0, 'A1', 'Estante', 'UN', 1, 120,"
        " 120, 120, 21, 1)"));
    FrmEnviar &f = presupuesto(QStringLiteral("compras@cliente.com"), QStringLiteral("Hola"));

    // Sent twice, the second time after the budget changed.
    for (const char *articulo : {"Estante", "Estante reforzado"}) {
        tdb.exec(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Descripcion = '%1'")
                     .arg(QString::fromLatin1(articulo)));
        QString archivo, adjunto;
        QString sucursal = QStringLiteral("0001"), numero = QStringLiteral("00000033"),
                letra = QStringLiteral("A");
        f.ObtenerLink(sucursal, numero, letra, false, archivo, adjunto);
        EXPECT_TRUE(adjunto.endsWith(QStringLiteral("/C71.XLS"))) << adjunto.toStdString();
        EXPECT_TRUE(QFileInfo::exists(adjunto));
        EXPECT_FALSE(QFileInfo::exists(archivo));
        EXPECT_EQ(f.txtAttach->text(), adjunto);
    }
    EXPECT_TRUE(dialogs.asked().isEmpty()) << dialogs.asked().value(0).text.toStdString();
    const QStringList subidas = peer.uploads();
    ASSERT_EQ(subidas.size(), 2);
    for (const QString &subida : subidas) {
        EXPECT_EQ(subida.section(u'\t', 0, 0),
                  QStringLiteral("/Clientes/C01/PRESUPUESTOS/000100000033A.PDF"));
        EXPECT_EQ(subida.section(u'\t', 1), QStringLiteral("C71.XLS"));
    }
    EXPECT_TRUE(Ancla.match(f.texto(3)).hasMatch()) << f.texto(3).toStdString();
    EXPECT_TRUE(f.texto(3).startsWith(QStringLiteral("<a href='")));
    EXPECT_TRUE(f.MostrarAntes);
    ado::Recordset rs;
    rs.open(QStringLiteral("SELECT CUENTA, RUTA_ARCHIVO, OBSERVACIONES, EsPresupuesto,"
                           " NroPresupuesto FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS"),
            tdb.connection());
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("CUENTA")).toString(), QStringLiteral("C7"));
    EXPECT_EQ(rs.value(QStringLiteral("RUTA_ARCHIVO")).toString(),
              QStringLiteral("000100000033A.PDF"));
    EXPECT_EQ(rs.value(QStringLiteral("OBSERVACIONES")).toString(),
              QStringLiteral("000100000033A.PDF"));
    EXPECT_EQ(rs.value(QStringLiteral("EsPresupuesto")).toString(), QStringLiteral("1"));
    EXPECT_EQ(rs.value(QStringLiteral("NroPresupuesto")).toString(),
              QStringLiteral("000100000033A"));
    // The file the stored row names is the budget as sent the second time.
    // (the workbook reader goes by the file's extension)
    const QString servido = tmp.filePath(QStringLiteral("servido.xlsx"));
    ASSERT_TRUE(QFile::copy(peer.root.filePath(QStringLiteral("Clientes/C01/PRESUPUESTOS/")
                                               + rs.value(QStringLiteral("RUTA_ARCHIVO")).toString()),
                            servido));
    QStringList textos;
    for (const QJsonValue &celda : readWorkbook(servido)[QStringLiteral("cells")].toObject())
        textos << celda.toObject()[QStringLiteral("v")].toString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Estante reforzado"))) << textos.join(u'|').toStdString();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    resetDbObject(gDB_DllEstadisticas());
    sesion().claveSesion.clear();
}
