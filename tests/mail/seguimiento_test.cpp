#include "tests/mail/mailtest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

using Seguimiento = MailTest;

// A slow send the person follows in the percentage label and stops with Esc or by closing the
// window: a question first, then the send ends within seconds, and the notice and the register
// row say that nothing went; the form keeps what was typed. Answering No lets it finish.
TEST_F(Seguimiento, ASlowSendIsFollowedAndStoppedWithEscOrByClosing)
{
    struct Case
    {
        const char *name;
        std::function<void(FrmEnviar &)> stop;
        int answer;
    };
    const auto escape = [](FrmEnviar &f) { QTest::keyClick(&f, Qt::Key_Escape); };
    const Case cases[] = {
        {"Esc", escape, ui::AnswerYes},
        {"closing", [](FrmEnviar &f) { f.close(); }, ui::AnswerYes},
        {"Esc answered No", escape, ui::AnswerNo},
    };
    // Plain text: the bytes move at the line's pace where the label can follow them.
    SmtpPeer peer(QStringLiteral("plain"), QStringLiteral("slow:150000"));
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    GrabaDfg(QStringLiteral("eMail_SSL"), QStringLiteral("NO"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tdb.exec(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
        const int before = peer.count();
        const qsizetype asked = dialogs.asked().size();
        FrmEnviar &f = abrePorMano(QStringLiteral("a@x"));
        f.setTexto(2, QStringLiteral("Planos"));
        f.txtAttach->setText(archivo(QStringLiteral("planos.bin"), QByteArray(450000, 'p')));
        const bool stops = c.answer == ui::AnswerYes;
        dialogs.answer(c.answer);
        if (stops)
            dialogs.answer(ui::AnswerOk);

        QStringList shown;
        QElapsedTimer clock;
        qint64 stoppedAt = -1;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (shown.isEmpty() || shown.last() != f.lblProgress->text())
                shown << f.lblProgress->text();
            if (stoppedAt < 0 && clock.elapsed() > 1200) {
                stoppedAt = clock.elapsed();
                c.stop(f);
            }
        });
        clock.start();
        tick.start(100);
        f.cmdSend_Click();
        const qint64 ended = clock.elapsed();
        tick.stop();

        // The share sent moved before the stop: a slow send, not a stuck one.
        const QStringList partial =
            shown.filter(QRegularExpression(QStringLiteral("^([1-9]|[1-9][0-9])%$")));
        EXPECT_FALSE(partial.isEmpty()) << shown.join(u' ').toStdString();
        ASSERT_GE(dialogs.asked().size(), asked + 1);
        EXPECT_TRUE(dialogs.asked()[asked].text.contains(QStringLiteral("¿Detiene el envío?")));
        if (!stops) {
            EXPECT_EQ(peer.count(), before + 1);
            EXPECT_EQ(registro().value(0).section(u'|', 1, 1), QStringLiteral("OK"));
            continue;
        }
        EXPECT_LT(ended - stoppedAt, 4000);
        ASSERT_EQ(dialogs.asked().size(), asked + 2);
        const ScriptedDialogs::Question notice = dialogs.asked()[asked + 1];
        EXPECT_EQ(notice.title, QStringLiteral("Envío detenido"));
        EXPECT_TRUE(notice.text.startsWith(QStringLiteral("Se detuvo el envío: el mensaje no se "
                                                          "envió (habían salido")))
            << notice.text.toStdString();
        EXPECT_EQ(peer.count(), before);
        const QStringList filas = registro();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0].section(u'|', 1, 1), notice.text);
        EXPECT_TRUE(f.cargado());
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.cmdSend->isEnabled());
        EXPECT_EQ(f.texto(2), QStringLiteral("Planos"));
        EXPECT_FALSE(f.enviando());
        f.descarga();
    }
}

// A hundred and fifty addresses ticked in the look-up, to a server that takes a hundred at a
// time: every address gets the message once, in two sends, and the person is told so.
TEST_F(Seguimiento, ARecipientLimitIsMetInBatchesAndTold)
{
    SmtpPeer peer(QStringLiteral("starttls"), QStringLiteral("limit:100"));
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    FrmEnviar &f = abrePorMano(QString());
    QStringList direcciones;
    for (int i = 0; i < 150; ++i)
        direcciones << QStringLiteral("cliente%1@example.com").arg(i);
    gCorreosSeleccionados = QStringList{QString()} + direcciones;
    f.setTexto(1, QStringLiteral("Seleccion Multiple"));
    f.setTexto(2, QStringLiteral("Novedades"));

    f.cmdSend_Click();

    const QList<QStringList> envios = peer.transactions();
    ASSERT_EQ(envios.size(), 2);
    EXPECT_EQ(envios[0] + envios[1], direcciones);
    EXPECT_EQ(envios[0].size(), 100);
    EXPECT_EQ(registro(), QStringList{QStringLiteral(
                              "Seleccion Multiple|OK|ana@example.com|Novedades")});
    EXPECT_EQ(avisos, QStringList{QStringLiteral(
                          "Aviso del mail: Mensaje Enviado correctamente\r\nEl servidor de "
                          "correo acepta hasta 100 destinatarios por mensaje: se envió a los "
                          "150 en 2 envíos.")});
    EXPECT_FALSE(f.cargado());
}

// A later batch whose login is refused: the person reads what already went, not that the
// password is wrong.
TEST_F(Seguimiento, ALoginRefusedAfterABatchWentTellsWhatWent)
{
    // the window's own checks of the account log in twice first
    SmtpPeer peer(QStringLiteral("starttls"), QStringLiteral("limit:3+logins:3"));
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    FrmEnviar &f = abrePorMano(QString());
    QStringList direcciones;
    for (int i = 0; i < 7; ++i)
        direcciones << QStringLiteral("cliente%1@example.com").arg(i);
    gCorreosSeleccionados = QStringList{QString()} + direcciones;
    f.setTexto(1, QStringLiteral("Seleccion Multiple"));
    f.setTexto(2, QStringLiteral("Novedades"));
    dialogs.answer(ui::AnswerOk);
    const qsizetype asked = dialogs.asked().size();

    f.cmdSend_Click();

    EXPECT_EQ(peer.transactions(), QList<QStringList>{direcciones.mid(0, 3)});
    ASSERT_EQ(dialogs.asked().size(), asked + 1);
    const QString filas = dialogs.asked().last().text + u'\n' + registro().join(u'\n');
    EXPECT_TRUE(filas.contains(QStringLiteral("ya había llegado a los primeros 3 de los 7")))
        << filas.toStdString();
    EXPECT_FALSE(filas.contains(QStringLiteral("no son correctas"))) << filas.toStdString();
    f.descarga();
}
