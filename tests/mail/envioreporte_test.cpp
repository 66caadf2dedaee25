#include "tests/mail/mailtest.h"

#include "mail/envioreporte.h"

#include <QJsonArray>

using EnvioReporte = MailTest;

// A report printed to the mail destination opens the send form with the PDF attached and the
// report's title as subject; once addressed, it goes out with that attachment.
TEST_F(EnvioReporte, APrintedReportGoesOutAsTheFormsAttachment)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    const QString pdf = archivo(QStringLiteral("reporte.pdf"), QByteArray(3000, 'r'));

    EnviaReportePorCorreo(pdf, QStringLiteral("Listado de cuentas"));

    FrmEnviar &f = form();
    EXPECT_EQ(f.txtAttach->text(), pdf);
    EXPECT_EQ(f.texto(2), QStringLiteral("Listado de cuentas"));
    f.setTexto(0, QStringLiteral("ventas@example.com"));
    f.setTexto(1, QStringLiteral("a@x"));
    f.Form_KeyDown(Qt::Key_F2, 0);

    ASSERT_EQ(peer.count(), 1);
    const QJsonArray adjuntos = peer.received(1)[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("reporte.pdf"));
    EXPECT_EQ(adjuntos[0].toObject()[QStringLiteral("size")].toInt(), 3000);
}
