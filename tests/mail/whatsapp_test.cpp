#include "tests/mail/mailtest.h"
#include "platform/ado/exception.h"
#include "tests/support/openrecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QImage>
#include <QPlainTextEdit>

class Whatsapp : public MailTest
{
protected:
    Whatsapp() { publicaEn(peer); }
    ~Whatsapp() override { resetDbObject(gDB_DllEstadisticas()); }

    UploadPeer peer;
    OpenRecorder abiertos;
};

TEST_F(Whatsapp, TheAttachmentIsPublishedLinkedAndTheSendAddressFullyEncoded)
{
    ASSERT_TRUE(peer.server.started());
    FrmEnviar &f = abrePorMano(QStringLiteral("a@x"));
    f.setTexto(2, QStringLiteral("Presupuesto 15"));
    f.setTexto(3, QStringLiteral("Hola & bienvenidos #1 +50% ñ"));
    f.txtAttach->setText(archivo(QStringLiteral("presupuesto.pdf"), QByteArray(3000, 'p')));

    f.Image1_Click();

    const QString mes = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    const QStringList subidas = peer.uploads();
    ASSERT_EQ(subidas.size(), 1);
    const QString destino = subidas[0].section(u'\t', 0, 0);
    EXPECT_TRUE(destino.startsWith(QStringLiteral("/Clientes/C01/") + mes + u'/')) << destino.toStdString();
    EXPECT_TRUE(destino.endsWith(QStringLiteral(".PDF")));
    EXPECT_EQ(subidas[0].section(u'\t', 1), QStringLiteral("presupuesto.pdf"));
    EXPECT_EQ(QFileInfo(peer.root.path() + destino).size(), 3000);
    const QString mensaje = f.txtMensajeWhatsapp->toPlainText();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("Link del documento : https://127.0.0.1:%1%2")
                                     .arg(peer.server.port())
                                     .arg(destino)))
        << mensaje.toStdString();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario Envio de Whatsapp"));

    f.txtParaWhatsapp->setText(QStringLiteral("11 5555-1234"));
    f.txtMensajeWhatsapp->setPlainText(QStringLiteral("Hola & #1 +50%\r\nAdiós"));
    f.Form_KeyDown(Qt::Key_F2, 0);

    ASSERT_EQ(abiertos.urls().size(), 1);
    EXPECT_EQ(abiertos.urls()[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://web.whatsapp.test/send?phone=%2B5491155551234&text="
                             "Hola%20%26%20%231%20%2B50%25%0AAdi%C3%B3s"));
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0], QStringLiteral("1155551234|OK|Whatsapp|Enviado Via Whatsapp"));
}

TEST_F(Whatsapp, AnAddressThatCannotBeOpenedIsToldAndRecordedAsFailed)
{
    FrmEnviar &f = abrePorMano(QString());
    f.Image1_Click();
    f.txtParaWhatsapp->setText(QStringLiteral("+54 9 11 5555 1234"));
    f.txtMensajeWhatsapp->setPlainText(QStringLiteral("Hola"));
    abiertos.setResult(false);
    dialogs.answer(ui::AnswerOk);
    f.cmdEnviarWhatsapp_Click();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("No se pudo abrir WhatsApp Web"));
    EXPECT_EQ(registro(), QStringList{QStringLiteral(
                              "+5491155551234|No se pudo abrir WhatsApp Web|Whatsapp|Enviado Via "
                              "Whatsapp")});
}

TEST_F(Whatsapp, APublishedNameIsNeverReplaced)
{
    ASSERT_TRUE(peer.server.started());
    FrmEnviar &f = abrePorMano(QString());
    const QString fuente = archivo(QStringLiteral("x.pdf"), "x");
    for (int i = 0; i < 2; ++i) {
        QString nombre = QStringLiteral("CONTRATO");
        QString extension = QStringLiteral(".pdf");
        bool mantiene = false;
        f.uploadAdjuntoWeb(fuente, nombre, extension, mantiene, true, false);
        EXPECT_TRUE(mantiene);
        EXPECT_EQ(extension, QStringLiteral("pdf"));
    }
    const QStringList subidas = peer.uploads();
    ASSERT_EQ(subidas.size(), 2);
    EXPECT_EQ(subidas[0].section(u'\t', 0, 0), QStringLiteral("/Clientes/C01/CONTRATOS/CONTRATO.pdf"));
    EXPECT_EQ(subidas[1].section(u'\t', 0, 0),
              QStringLiteral("/Clientes/C01/CONTRATOS/CONTRATO_1.pdf"));
    EXPECT_TRUE(f.linkDocumento().endsWith(QStringLiteral("/CONTRATOS/CONTRATO_1.pdf")));
}

// A pasted picture: a kept copy, a thumbnail fitted into 1100 x 950 that is published and
// named in the picture box, the link appended to the message, the temporary copy gone.
TEST_F(Whatsapp, APastedPictureIsThumbnailedPublishedAndLinked)
{
    ASSERT_TRUE(peer.server.started());
    FrmEnviar &f = abrePorMano(QString());
    QImage imagen(2200, 950, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QApplication::clipboard()->setImage(imagen);

    f.cmdPegar_Click();

    const QString miniatura = f.texto(4);
    ASSERT_TRUE(miniatura.contains(QStringLiteral("IMAGENES/thumbs5/"))) << miniatura.toStdString();
    EXPECT_EQ(QImage(miniatura).size(), QSize(1100, 475));
    const QString id = QFileInfo(miniatura).completeBaseName();
    const QDir imagenes(folder.filePath(QStringLiteral("IMAGENES")));
    EXPECT_TRUE(imagenes.exists(id + QStringLiteral(".jpg")));
    EXPECT_FALSE(imagenes.exists(QStringLiteral("TMP_") + id + QStringLiteral(".jpg")));
    ASSERT_EQ(peer.uploads().size(), 1);
    EXPECT_TRUE(f.txtMensajeWhatsapp->toPlainText().contains(QStringLiteral("Link del documento : https://")));
}

TEST(GetStringFile, DecodesNamesTakenFromAddresses)
{
    struct Caso
    {
        QString valor;
        bool forzar;
        QString resultado;
        QString valorDespues;
    };
    const Caso casos[] = {
        {QStringLiteral("Mi%20Archivo%2Bfinal.pdf"), false, QStringLiteral("Mi_Archivo+final.pdf"),
         QStringLiteral("Mi Archivo+final.pdf")},
        {QStringLiteral("Mi%20Archivo%2Bfinal.pdf"), true, QStringLiteral("Mi_Archivo+final.pdf"),
         QStringLiteral("Mi Archivo+final.pdf")},
        {QStringLiteral("a+b"), false, QStringLiteral("a+b"), QStringLiteral("a+b")},
        {QStringLiteral("a+b"), true, QStringLiteral("a_b"), QStringLiteral("a b")},
        {QStringLiteral("a%2541"), true, QStringLiteral("a%41"), QStringLiteral("a%41")},
        {QStringLiteral("a%00b"), true, QStringLiteral("a%b"), QStringLiteral("a%b")},
        {QStringLiteral("carpeta/nombre"), true, QStringLiteral("carpeta\\nombre"),
         QStringLiteral("carpeta\\nombre")},
        // One character per byte, in the single-byte code page; hex digits in either case.
        {QStringLiteral("a%c3%b1o%e9"), true, QStringLiteral("aÃ±oé"), QStringLiteral("aÃ±oé")},
    };
    for (Caso c : casos) {
        const QString antes = c.valor;
        EXPECT_EQ(FrmEnviar::GetStringFile(c.valor, c.forzar), c.resultado) << antes.toStdString();
        EXPECT_EQ(c.valor, c.valorDespues) << antes.toStdString();
    }
    for (const QString &malo : {QStringLiteral("a%zz"), QStringLiteral("fin%")}) {
        QString valor = malo;
        bool forzar = false;
        try {
            FrmEnviar::GetStringFile(valor, forzar);
            ADD_FAILURE() << malo.toStdString() << " decoded";
        } catch (const ado::Exception &e) {
            EXPECT_EQ(e.number(), 13) << malo.toStdString();
        }
    }

    QString url = QStringLiteral("https://x.com/Clientes/C01/Nota%20de%20cr%E9dito.pdf");
    EXPECT_EQ(FrmEnviar::NombreArchivoDeUrl(url), QStringLiteral("Nota_de_crédito.pdf"));
    EXPECT_EQ(url, QStringLiteral("https://x.com/Clientes/C01/Nota%20de%20cr%E9dito.pdf"));
    QString carpeta = QStringLiteral("https://x.com/Clientes/");
    QString sinBarra = QStringLiteral("documento.pdf");
    EXPECT_EQ(FrmEnviar::NombreArchivoDeUrl(carpeta), QString());
    EXPECT_TRUE(FrmEnviar::NombreArchivoDeUrl(sinBarra).isNull());
}

TEST(UrlEncode, LeavesLettersAndEncodesTheRestInTheAnsiCodePage)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/Clientes/ABC 1/x.pdf"), QStringLiteral("%2FClientes%2FABC+1%2Fx.pdf")},
        {QStringLiteral("año"), QStringLiteral("año")},
        {QStringLiteral("a&b=c€"), QStringLiteral("a%26b%3Dc%80")},
        {QStringLiteral("中"), QStringLiteral("%3F")},
    };
    for (const auto &[texto, esperado] : cases)
        EXPECT_EQ(FrmEnviar::URLEncode(texto), esperado) << texto.toStdString();
}
