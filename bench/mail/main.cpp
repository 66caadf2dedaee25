// F2 to the send form closed, for a mail with three 1 MB attachments to a local SMTP server
// (STARTTLS and login), against the curl command-line program sending the same three files to
// the same server in the same run. Target: under 1 s.
#include "correobench.h"

#include "mail/frmenviar.h"

#include <QApplication>
#include <QLineEdit>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    correobench::Entorno entorno;
    if (!entorno.server.started()) {
        std::fprintf(stderr, "the SMTP server did not start\n");
        return 1;
    }

    QTemporaryDir files;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths << files.filePath(QStringLiteral("adjunto%1.bin").arg(i));
        QFile f(paths.last());
        f.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 j = 0; j < block.size(); ++j)
            block[j] = char(j * 31 + i);
        f.write(block);
    }

    FrmEnviar &form = FrmEnviar::instancia();
    form.EnvioManual = true;
    form.setTexto(0, QStringLiteral("ventas@example.com"));
    form.setTexto(1, QStringLiteral("a@x;b@y"));
    form.muestra();
    form.setTexto(2, QStringLiteral("Tres adjuntos"));
    form.setTexto(3, QStringLiteral("Van los tres archivos."));
    form.txtAttach->setText(paths.join(u';'));
    QElapsedTimer ours;
    ours.start();
    form.Form_KeyDown(Qt::Key_F2, 0);
    const qint64 oursMs = ours.elapsed();
    if (form.cargado() || entorno.mensajes() != 1) {
        std::fprintf(stderr, "the send did not complete\n");
        return 1;
    }
    const qint64 curlMs =
        correobench::envioCurl(entorno, {QStringLiteral("a@x"), QStringLiteral("b@y")},
                               QStringLiteral("Van los tres archivos."), paths);
    if (curlMs < 0)
        return 1;

    std::printf("F2 to form closed, 3 x 1 MB attachments: %lld ms (target 1000 ms); curl %lld ms; "
                "ratio %.2f\n",
                (long long)oursMs, (long long)curlMs,
                double(oursMs) / double(qMax<qint64>(curlMs, 1)));
    return oursMs < 1000 ? 0 : 2;
}
