#include "tests/mail/mailtest.h"

#include "base/programfolders.h"
#include "controls/commandbar/utilkep.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using Envio = MailTest;

TEST_F(Envio, AHandOpenedMailGoesOutOnceToEveryRecipientAndIsRegistered)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    FrmEnviar &f = abrePorMano(QStringLiteral("a@x;b@y"));
    f.setTexto(2, QStringLiteral("ENVÍO DE FACTURA"));
    f.setTexto(3, QStringLiteral("Opción válida\r\nSaludos"));
    f.txtAttach->setText(archivo(QStringLiteral("factura.pdf"), QByteArray(5000, 'f')) + u';'
                         + archivo(QStringLiteral("remito ñ.txt"), "remito"));

    f.Form_KeyDown(Qt::Key_F2, 0);

    ASSERT_EQ(peer.count(), 1);
    const QJsonObject got = peer.received(1);
    EXPECT_EQ(got[QStringLiteral("envelope")].toObject()[QStringLiteral("rcpt_tos")].toArray().size(),
              2);
    EXPECT_EQ(got[QStringLiteral("subject")].toString(), QStringLiteral("Envío de factura"));
    EXPECT_EQ(got[QStringLiteral("reply_to")].toString(), QStringLiteral("ventas@example.com"));
    EXPECT_TRUE(got[QStringLiteral("text")].toString().startsWith(QStringLiteral("Opción válida")));
    EXPECT_EQ(got[QStringLiteral("html")].toString().trimmed(),
              QStringLiteral("<HTML><BODY>Opcion valida<BR>\nSaludos</BODY></HTML>"));
    const QJsonArray adjuntos = got[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(adjuntos.size(), 2);
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("size")].toInt(), 5000);
    EXPECT_EQ(adjuntos[1].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("remito ñ.txt"));
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("type")].toString(),
              QStringLiteral("application/pdf"));
    EXPECT_TRUE(got[QStringLiteral("message_id")].toString().endsWith(
        QStringLiteral("@example.com>")));

    EXPECT_EQ(registro(), QStringList{QStringLiteral("a@x;b@y|OK|ana@example.com|ENVÍO DE FACTURA")});
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 0);   // several addresses: no contact
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Aviso del mail: Mensaje Enviado correctamente")});
    EXPECT_FALSE(f.cargado());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.pSalir);
    EXPECT_FALSE(f.EnvioManual);
    // The body is remembered for the next message.
    QString aux;
    Cfg(QStringLiteral("UM_ANA") + exeName(), aux);
    EXPECT_EQ(aux, QStringLiteral("Opción válida\r\nSaludos"));
}

TEST_F(Envio, ARefusedLoginTellsTheUserAndKeepsTheFormOpen)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port(), QStringLiteral("equivocada"));
    FrmEnviar &f = abrePorMano(QStringLiteral("a@x"));
    f.setTexto(2, QStringLiteral("Hola"));
    dialogs.answer(ui::AnswerOk);

    f.cmdSend_Click();

    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(
        QStringLiteral("No se ha podido autenticar en el server SMTP")));
    EXPECT_FALSE(dialogs.asked()[0].text.contains(QStringLiteral("equivocada")));
    EXPECT_TRUE(f.cargado());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.cmdSend->isEnabled());
    EXPECT_EQ(peer.count(), 0);
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_FALSE(filas[0].contains(QStringLiteral("equivocada")));
}

// A server whose certificate is not trusted: the person reads that, and why, not that the
// account data are wrong; nothing is sent and the register row says the same.
TEST_F(Envio, ACertificateFailureIsToldWithItsReason)
{
    QFile ini(folder.filePath(QStringLiteral("Instalacion.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Correo]\r\nServidorWhatsapp=web.whatsapp.test\r\n");
    ini.close();
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    FrmEnviar &f = abrePorMano(QStringLiteral("a@x"));
    f.setTexto(2, QStringLiteral("Hola"));
    dialogs.answer(ui::AnswerOk);

    f.cmdSend_Click();

    ASSERT_EQ(dialogs.asked().size(), 1);
    const QString told = dialogs.asked()[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("El certificado del servidor de correo está firmado "
                                             "por el mismo servidor")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("datos de cuenta")));
    EXPECT_TRUE(f.cargado());
    EXPECT_EQ(peer.count(), 0);
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].contains(QStringLiteral("certificado"))) << filas[0].toStdString();
}

// The notice and the row name the one address or file among many.
TEST_F(Envio, ARefusedRecipientOrAttachmentStopsTheSendWithAFailedRow)
{
    struct Case
    {
        const char *name;
        QString para;
        QStringList elegidas; // ticked in the look-up
        bool adjuntoFalta;
        QString aviso;
        QString nombra;
    };
    const Case cases[] = {
        {"recipient", QStringLiteral("a@x; ;no es una dirección"), {}, false,
         QStringLiteral("No se ha podido agregar los destinatarios"),
         QStringLiteral("Esta dirección no es válida: no es una dirección")},
        {"one of many ticked", QStringLiteral("Seleccion Multiple"),
         {QStringLiteral("a@x"), QStringLiteral("b@y"), QStringLiteral("cliente sin arroba"),
          QStringLiteral("d@z")},
         false, QStringLiteral("No se ha podido agregar los destinatarios"),
         QStringLiteral("Esta dirección no es válida: cliente sin arroba")},
        {"only blanks", QStringLiteral(" ; "), {}, false,
         QStringLiteral("No se ha podido agregar los destinatarios"),
         QStringLiteral("No hay ninguna dirección de correo en Para")},
        {"attachment", QStringLiteral("a@x"), {}, true,
         QStringLiteral("No se ha podido Adjuntar al correo"),
         QStringLiteral("No se encuentra o no se puede leer el archivo: /no/existe.pdf")},
    };
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tdb.exec(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        FrmEnviar &f = abrePorMano(c.para);
        if (!c.elegidas.isEmpty())
            gCorreosSeleccionados = QStringList{QString()} + c.elegidas;
        f.setTexto(2, QStringLiteral("Hola"));
        f.txtAttach->setText(archivo(QStringLiteral("a.txt"), "a")
                             + (c.adjuntoFalta ? QStringLiteral(";/no/existe.pdf") : QString()));
        dialogs.answer(ui::AnswerOk);
        f.cmdSend_Click();
        ASSERT_FALSE(dialogs.asked().isEmpty());
        const QString told = dialogs.asked().last().text;
        EXPECT_TRUE(told.startsWith(c.aviso));
        EXPECT_TRUE(told.contains(c.nombra)) << told.toStdString();
        EXPECT_EQ(peer.count(), 0);
        const QStringList filas = registro();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_TRUE(filas[0].split(u'|')[1].startsWith(c.aviso));
        EXPECT_TRUE(filas[0].contains(c.nombra));
        EXPECT_TRUE(f.cargado());
        EXPECT_TRUE(f.cmdSend->isEnabled());
        f.descarga();
    }
}

TEST_F(Envio, TheFormLoadsTheAccountFieldByFieldAndTheRememberedBody)
{
    tdb.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Sistema, eMail_Server, "
                            "email_usuario, email_Password) VALUES ('ANA', 'S', 'gmail', "
                            "'ana@gmail.test', '')"));
    // Sign-on reads the user's account.
    sesion().correo = leeCorreoUsuario(gDB_Dll(), sesion().usuario);
    GrabaDfg(QStringLiteral("email_password"), QStringLiteral("clave"));
    GrabaDfg(QStringLiteral("Nombre"), QStringLiteral("Empresa SA"));
    GrabaDfg(QStringLiteral("UM_ANA") + exeName(), QString(),
             QStringLiteral("ver HTTP://x"));
    FrmEnviar &f = abrePorMano(QString());
    EXPECT_EQ(f.proveedorCorreo(), QStringLiteral("gmail"));
    EXPECT_EQ(f.usuarioCorreo(), QStringLiteral("ana@gmail.test"));
    EXPECT_EQ(f.puertoCorreo(), QStringLiteral("465"));
    // A remembered body holding a link is not restored: the signature stands alone.
    EXPECT_EQ(f.texto(3), QStringLiteral("\r\n\r\nEmpresa SA"));
    EXPECT_EQ(f.TxtCargo->text(), QStringLiteral("Ingrese el Cargo"));
}

// A server that took the message and went silent: the form keeps running its event loop while
// it waits, shows that it is sending, gives up after the installation's wait and says the
// message was not confirmed, not that there is no connection.
TEST_F(Envio, ASilentServerKeepsTheFormAliveAndIsGivenUpAsUnconfirmed)
{
    instalacion(QStringLiteral("EsperaServidor=2\r\n"));
    SmtpPeer peer(QStringLiteral("starttls"), QStringLiteral("silent-after-data"));
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    FrmEnviar &f = abrePorMano(QStringLiteral("a@x"));
    f.setTexto(2, QStringLiteral("Hola"));
    dialogs.answer(ui::AnswerOk);

    int ticks = 0;
    bool seenSending = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        if (f.enviando() && !f.cmdSend->isEnabled() && !f.UtilKep1->isEnabled()
            && f.lstStatus->count() > 0
            && f.lstStatus->item(f.lstStatus->count() - 1)->text().startsWith(
                QStringLiteral("Enviando el correo")))
            seenSending = true;
    });
    tick.start(50);
    QElapsedTimer clock;
    clock.start();
    f.cmdSend_Click();
    tick.stop();

    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_GT(ticks, 20);
    EXPECT_TRUE(seenSending);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("no confirmó")))
        << dialogs.asked()[0].text.toStdString();
    EXPECT_FALSE(dialogs.asked()[0].text.contains(QStringLiteral("conexión a internet")));
    EXPECT_TRUE(f.cargado());
    EXPECT_TRUE(f.cmdSend->isEnabled());
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].contains(QStringLiteral("no confirmó")));
}

// A recipient the server refuses, or a reply-to address carrying a line break: the person is
// told what failed, nothing goes out, the form keeps what was typed, and the register row
// names the fault instead of the account.
TEST_F(Envio, AFailedSendIsToldAndTheFormKeepsWhatWasTyped)
{
    struct Case
    {
        const char *name;
        QString de;
        QStringList words;
    };
    const Case cases[] = {
        {"refused recipient", QStringLiteral("ventas@example.com"),
         {QStringLiteral("b@y"), QStringLiteral("550")}},
        {"reply-to with CR LF", QStringLiteral("ventas@example.com\r\nRCPT TO:<victima@x>"),
         {QStringLiteral("respuesta no es válida")}},
    };
    SmtpPeer peer(QStringLiteral("starttls"), QStringLiteral("refuse:b@y"));
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tdb.exec(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        FrmEnviar &f = abrePorMano(QStringLiteral("a@x;b@y"));
        f.setTexto(0, c.de);
        f.setTexto(2, QStringLiteral("Presupuesto"));
        f.setTexto(3, QStringLiteral("Adjunto el presupuesto."));
        dialogs.answer(ui::AnswerOk);
        const qsizetype before = dialogs.asked().size();

        f.cmdSend_Click();

        ASSERT_EQ(dialogs.asked().size(), before + 1);
        const QString told = dialogs.asked().last().text;
        for (const QString &w : c.words)
            EXPECT_TRUE(told.contains(w)) << told.toStdString();
        EXPECT_EQ(peer.count(), 0);
        EXPECT_TRUE(f.cargado());
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.cmdSend->isEnabled());
        EXPECT_EQ(f.texto(1), QStringLiteral("a@x;b@y"));
        EXPECT_EQ(f.texto(2), QStringLiteral("Presupuesto"));
        EXPECT_EQ(f.texto(3), QStringLiteral("Adjunto el presupuesto."));
        const QStringList filas = registro();
        ASSERT_EQ(filas.size(), 1);
        for (const QString &w : c.words)
            EXPECT_TRUE(filas[0].contains(w)) << filas[0].toStdString();
        EXPECT_FALSE(filas[0].contains(QStringLiteral("configuracion de la cuenta")));
        f.descarga();
    }
}

// A server that cannot be reached is named with what to check, in the notice and the
// register row, instead of a missing internet connection.
TEST_F(Envio, AnUnreachableServerIsNamedWithWhatToCheck)
{
    struct Case
    {
        const char *host;
        int puerto;
        QString words;
    };
    const Case cases[] = {
        {"127.0.0.1", 1, QStringLiteral("El servidor de correo 127.0.0.1 no acepta conexiones en "
                                        "el puerto 1. Verifique el servidor y el puerto")},
        {"servidor-de-correo.invalid", 587,
         QStringLiteral("No se encuentra el servidor de correo «servidor-de-correo.invalid». "
                        "Verifique que el nombre del servidor esté bien escrito")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        tdb.exec(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        cuenta(c.puerto);
        GrabaDfg(QStringLiteral("eMail_OtroServer"), QString::fromLatin1(c.host));
        FrmEnviar &f = abrePorMano(QStringLiteral("a@x"));
        f.setTexto(2, QStringLiteral("Hola"));
        dialogs.answer(ui::AnswerOk);
        const qsizetype before = dialogs.asked().size();

        f.cmdSend_Click();

        ASSERT_EQ(dialogs.asked().size(), before + 1);
        const ScriptedDialogs::Question told = dialogs.asked().last();
        EXPECT_TRUE(told.text.contains(c.words)) << told.text.toStdString();
        EXPECT_FALSE(told.text.contains(QStringLiteral("No hay conexión a internet")));
        EXPECT_EQ(told.title, QStringLiteral("Error al enviar correo"));
        const QStringList filas = registro();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_TRUE(filas[0].contains(c.words)) << filas[0].toStdString();
        EXPECT_TRUE(f.cargado());
        f.descarga();
    }
}

// A list of addresses longer than the "Para" box, pasted or put there by an opener, keeps the
// whole addresses that fit (none cut into another address); before anything is sent the
// person is asked, and a No sends and records nothing. Silent, the register says why nothing
// went. A character typed past the end is refused, as the box always did.
TEST_F(Envio, AListCutByTheParaBoxIsToldBeforeAnythingIsSent)
{
    QStringList direcciones;
    for (int i = 10; i < 40; ++i)
        direcciones << QStringLiteral("cliente.numero%1@empresa.com.ar").arg(i);
    const QString lista = direcciones.join(u';');
    QStringList caben;
    while (QStringList(caben + direcciones.mid(caben.size(), 1)).join(u';').size()
           <= FrmEnviar::LargoPara)
        caben << direcciones[caben.size()];

    struct Case
    {
        const char *name;
        std::function<void(FrmEnviar &)> pone;
        int respuesta; // 0: silent
    };
    const auto pega = [&](FrmEnviar &f) {
        QApplication::clipboard()->setText(lista);
        f.txtfields[1]->setFocus();
        QTest::keyClick(f.txtfields[1], Qt::Key_V, Qt::ControlModifier);
    };
    const auto abre = [&](FrmEnviar &f) { f.setTexto(1, lista); };
    const Case cases[] = {
        {"pasted, No", pega, ui::AnswerNo},
        {"pasted, Yes", pega, ui::AnswerYes},
        {"opener, No", abre, ui::AnswerNo},
        {"opener, silent", abre, 0},
    };
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tdb.exec(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        const int before = peer.count();
        FrmEnviar &f = abrePorMano(QString());
        f.pSilencioso = c.respuesta == 0;
        c.pone(f);
        EXPECT_EQ(f.texto(1), caben.join(u';'));
        EXPECT_EQ(f.paraFuera(), direcciones.mid(caben.size()));
        f.setTexto(2, QStringLiteral("Lista de precios"));
        if (c.respuesta)
            dialogs.answer(c.respuesta);
        const qsizetype asked = dialogs.asked().size();

        f.cmdSend_Click();

        const QString fuera = QStringLiteral("quedaron afuera %1 direcciones: %2")
                                  .arg(direcciones.size() - caben.size())
                                  .arg(direcciones[caben.size()]);
        if (c.respuesta == 0) {
            EXPECT_EQ(dialogs.asked().size(), asked);
            const QStringList filas = registro();
            ASSERT_EQ(filas.size(), 1);
            EXPECT_TRUE(filas[0].contains(fuera)) << filas[0].toStdString();
            EXPECT_EQ(peer.count(), before);
        } else {
            ASSERT_EQ(dialogs.asked().size(), asked + 1);
            EXPECT_TRUE(dialogs.asked().last().text.contains(fuera))
                << dialogs.asked().last().text.toStdString();
            if (c.respuesta == ui::AnswerNo) {
                EXPECT_EQ(peer.count(), before);
                EXPECT_TRUE(registro().isEmpty());
                EXPECT_TRUE(f.cargado());
            } else {
                ASSERT_EQ(peer.count(), before + 1);
                EXPECT_EQ(peer.transactions().last(), caben);
            }
        }
        f.pSilencioso = false;
        f.descarga();
    }

    // A list with no ";" where the box ends (joined by commas, as other mail programs copy it)
    // keeps nothing in the box, and is still told whole.
    const QString conComas = direcciones.join(QStringLiteral(", "));
    for (const auto &pone : {std::function<void(FrmEnviar &)>([&](FrmEnviar &g) {
                                 QApplication::clipboard()->setText(conComas);
                                 g.txtfields[1]->setFocus();
                                 QTest::keyClick(g.txtfields[1], Qt::Key_V, Qt::ControlModifier);
                             }),
                             std::function<void(FrmEnviar &)>(
                                 [&](FrmEnviar &g) { g.setTexto(1, conComas); })}) {
        tdb.exec(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        const int before = peer.count();
        FrmEnviar &g = abrePorMano(QString());
        g.pSilencioso = true;
        pone(g);
        EXPECT_EQ(g.texto(1), QString());
        EXPECT_EQ(g.paraFuera(), QStringList{conComas});
        g.setTexto(2, QStringLiteral("Lista de precios"));
        g.cmdSend_Click();
        const QStringList filas = registro();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_TRUE(filas[0].contains(QStringLiteral("quedaron afuera 1 direcciones: ")
                                      + direcciones[0]))
            << filas[0].toStdString();
        EXPECT_EQ(peer.count(), before);
        g.pSilencioso = false;
        g.descarga();
    }

    FrmEnviar &f = abrePorMano(QString(FrmEnviar::LargoPara - 4, u'a'));
    QTest::keyClicks(f.txtfields[1], QStringLiteral("@x.com.ar"));
    EXPECT_EQ(f.texto(1), QString(FrmEnviar::LargoPara - 4, u'a') + QStringLiteral("@x.c"));
    EXPECT_TRUE(f.paraFuera().isEmpty());
}
