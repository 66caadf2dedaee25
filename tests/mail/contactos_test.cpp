#include "tests/mail/mailtest.h"

#include <QTest>

using Contactos = MailTest;

TEST_F(Contactos, ANewRecipientBecomesOneContactLinkedOnceToItsAccount)
{
    FrmEnviar &f = abrePorMano(QStringLiteral(" nuevo@x "));
    f.TxtNombre->setText(QStringLiteral("Nora"));   // position and phone keep their hints
    f.GrabarContacto(QString(), QStringLiteral("C01"), QStringLiteral("Cliente uno"));
    f.GrabarContacto(QString(), QStringLiteral("C01"), QStringLiteral("Cliente uno"));

    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre_y_Apellido || '|' || IFNULL(Cargo, '') || '|' "
                                    "|| IFNULL(Celular, '') || '|' || email FROM MA_VINCULARI"))
                  .toString(),
              QStringLiteral("Nora|||nuevo@x"));
    const int id = f.ObtenerIdContacto(QString());
    EXPECT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI_CUENTAS"),
                    QStringLiteral("IDCONTACTO = %1 AND CUENTA = 'C01'").arg(id)),
              1);
}

TEST_F(Contactos, SeveralAddressesOrAnEmptyOneNameNoContact)
{
    tdb.exec(QStringLiteral("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, email) "
                            "VALUES (7, 'Sin correo', '')"));
    for (const QString &para : {QStringLiteral("a@x;b@y"), QStringLiteral("Seleccion Multiple"),
                                QString(), QStringLiteral("  ")}) {
        FrmEnviar &f = abrePorMano(para);
        f.TxtNombre->setText(QStringLiteral("Nadie"));
        f.GrabarContacto(QString(), QString(), QString());
        f.GrabarContacto(QString(), QStringLiteral("C01"), QStringLiteral("Cliente uno"));
        f.descarga();
    }
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 1);
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI_CUENTAS")), 0);
    FrmEnviar &f = abrePorMano(QString());
    EXPECT_EQ(f.ObtenerIdContacto(QString()), 0);
}

TEST_F(Contactos, AKnownAddressFillsTheContactBoxesWithHintsForWhatIsMissing)
{
    tdb.exec(QStringLiteral("INSERT INTO VT_E_MAIL (Codigo, RazonSocial, email, Contacto, Cargo, "
                            "Telefono) VALUES ('C1', 'Uno', 'ana@x', 'Ana Paz', NULL, '4444')"));
    FrmEnviar &f = abrePorMano(QStringLiteral("ana@x"));
    f.VerificarContacto();
    EXPECT_EQ(f.TxtNombre->text(), QStringLiteral("Ana Paz"));
    EXPECT_EQ(f.TxtCargo->text(), QStringLiteral("Ingrese el Cargo"));
    EXPECT_EQ(f.TxtTelefono->text(), QStringLiteral("4444"));
    // Known through the view: the send saves nothing.
    f.GrabarContacto(QString(), QString(), QString());
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 0);
}

// F2 with an empty "Para" refuses the send and, pressed again, still saves nobody.
TEST_F(Contactos, SendingWithAnEmptyRecipientBoxSavesNoContact)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    FrmEnviar &f = abrePorMano(QString());
    f.setTexto(2, QStringLiteral("Hola"));
    for (int vez = 0; vez < 2; ++vez) {
        dialogs.answer(ui::AnswerOk);
        QTest::keyClick(f.txtfields[2], Qt::Key_F2);
    }
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_TRUE(dialogs.asked()[1].text.startsWith(
        QStringLiteral("No se ha podido agregar los destinatarios")));
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 0);
    EXPECT_EQ(peer.count(), 0);
}
