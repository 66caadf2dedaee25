// Uploads on slow and stalled connections, against the local HTTPS peer.
#include "tests/mail/mailtest.h"

#include "platform/http/upload.h"

#include <QElapsedTimer>

using Subida = MailTest;

// A transfer that keeps moving runs as long as it needs; one that stops moving ends after the
// stall window, whatever its total time.
TEST_F(Subida, AStalledConnectionEndsTheUploadAndASlowOneDoesNot)
{
    struct Caso
    {
        const char *destino;
        bool completa;
        qint64 minimoMs;
        qint64 maximoMs;
    };
    const Caso casos[] = {
        {"goteo", true, 2500, 20000},
        {"atascar", false, 1500, 10000},
    };
    UploadPeer peer;
    ASSERT_TRUE(peer.server.started());
    const QString fuente = archivo(QStringLiteral("documento.pdf"), QByteArray(1000, 'g'));
    http::UploadOptions opciones;
    opciones.caFile = mailTestFile(QStringLiteral("localhost-cert.pem"));
    opciones.stallBytesPerSecond = 300;
    opciones.stallSeconds = 2;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.destino);
        QElapsedTimer reloj;
        reloj.start();
        const http::Response r = http::postFile(
            QStringLiteral("https://127.0.0.1:%1/uploadvb6.aspx?ruta_destino=/%2.pdf")
                .arg(peer.server.port())
                .arg(QString::fromLatin1(c.destino)),
            fuente, QStringLiteral("archivo"), opciones);
        const qint64 ms = reloj.elapsed();
        EXPECT_EQ(r.completed, c.completa) << r.error.toStdString();
        EXPECT_GE(ms, c.minimoMs);
        EXPECT_LT(ms, c.maximoMs);
        if (c.completa) {
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.body, QByteArray(3000, '.'));
        } else {
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
}
