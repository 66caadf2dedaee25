// The automatic e-mail of a payment with three withholding certificates, from the call to the
// message handed to a local SMTP server (STARTTLS and login): its four documents printed
// through the report engine and sent. The peer is the curl command-line program sending the
// same four PDFs to the same server in the same run. Target: under 2 s.
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "mail/avisotemporal.h"
#include "mail/frmenviar.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "services/config.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/programfolder.h"
#include "tests/support/pythonpeer.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString Folder = QStringLiteral(KQ_MAIL_TEST_FOLDER);

void datos(TestDatabase &tdb)
{
    tdb.exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, Descripcion, MEDIODEPAGO) VALUES "
        "('PR001', 'Proveedor S.A.', NULL), ('1.1.01', 'Caja', 'EF');"
        "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, email, CuentaRel, mailPGCB)"
        " VALUES (1, 'Pagos', 'pagos@proveedor.com', 'PR001', 1);"
        "INSERT INTO V_TA_CPTE (Codigo, SISTEMA) VALUES ('FP', 'Compras');"
        "INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Asunto, Mensaje)"
        " VALUES ('OPG', 0, 1, 'ana@example.com', 'Pago', 'Adjuntamos la orden de pago.');"
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha, Cuenta, RazonSocial, Importe) VALUES"
        " ('OPG', '000100000012A', '2024-03-01 00:00:00', 'PR001', 'Proveedor S.A.', 1000);"
        "INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN,"
        " NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE) VALUES"
        " ('OPG', '000100000012A', 'PR001', 'FP', '0003', '00000007', 'A', 'OPG',"
        " '000100000012A', 1000);"
        "INSERT INTO C_MV_CPTE VALUES ('FP', '000300000007A', 'PR001', '2024-02-01 00:00:00',"
        " 1000);"
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [Debe-Haber],"
        " Moneda, Cotizacion, LIVA_Ret_IBtos, LIVA_Ret_Ganancias, LIVA_Ret_Perc) VALUES"
        " ('OPG', '0001', '00000012', 'A', 'PR001', 1000, 'D', 1, 1, 30, 20, 21),"
        " ('OPG', '0001', '00000012', 'A', '1.1.01', 929, 'H', 1, 1, NULL, NULL, NULL);"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir out;
    PythonPeer server(Folder + QStringLiteral("/smtpserver.py"),
                      {out.path(), QStringLiteral("starttls"), QStringLiteral("ana@example.com"),
                       QStringLiteral("s3creto"), Folder + QStringLiteral("/localhost-cert.pem"),
                       Folder + QStringLiteral("/localhost-key.pem")});
    if (!server.started()) {
        std::fprintf(stderr, "the SMTP server did not start\n");
        return 1;
    }
    QTemporaryDir temp;
    qputenv("TEMP", temp.path().toUtf8());
    qputenv("TMP", temp.path().toUtf8());
    TempProgramFolder folder;
    QFile ini(folder.filePath(QStringLiteral("Instalacion.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(("[Correo]\r\nCertificados=" + Folder + "/localhost-cert.pem\r\n").toUtf8());
    ini.close();
    TestDatabase tdb;
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    gDB_Dll().OpenServerADODB(false, 3, tdb.connectionString(), false, false);
    sesion().usuario = QStringLiteral("ANA");
    gClaveSesion = QStringLiteral("CAJA01|ANA");
    GrabaDfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
    GrabaDfg(QStringLiteral("email_usuario"), QStringLiteral("ana@example.com"));
    GrabaDfg(QStringLiteral("email_password"), QStringLiteral("s3creto"));
    GrabaDfg(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    GrabaDfg(QStringLiteral("email_puerto"), QString::number(server.port()));
    GrabaDfg(QStringLiteral("NOMBRE"), QStringLiteral("Ferretería Sur S.A."));
    setAvisoTemporal([](const QString &, int, const QString &, int) {});
    gImpresion().setCarpetaReportes(QStringLiteral(KQ_DEFAULT_REPORTS_DIR "/"));
    datos(tdb);
    // Nothing is to be asked: a question would stop the run, so it is answered and reported.
    ScriptedDialogs dialogs;

    QString cuenta = QStringLiteral("PR001");
    QString tc = QStringLiteral("OPG");
    bool pantalla = false;
    bool forzar = false;
    QElapsedTimer ours;
    ours.start();
    FrmEnviar::instancia().VerificaeMail(cuenta, tc, QStringLiteral("000100000012A"), pantalla,
                                         forzar, QString());
    const qint64 oursMs = ours.elapsed();
    for (const auto &q : dialogs.asked())
        std::fprintf(stderr, "asked: %s\n", qPrintable(q.text));
    QStringList pdfs;
    QDirIterator it(temp.path(), {QStringLiteral("*.PDF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pdfs << it.next();
    if (pdfs.size() != 4 || QDir(out.path()).entryList({QStringLiteral("*.eml")}).size() != 1) {
        std::fprintf(stderr, "the e-mail did not go out with its four documents\n");
        return 1;
    }

    QStringList args = {QStringLiteral("-sS"), QStringLiteral("--ssl-reqd"),
                        QStringLiteral("--cacert"), Folder + QStringLiteral("/localhost-cert.pem"),
                        QStringLiteral("--url"),
                        QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()),
                        QStringLiteral("-u"), QStringLiteral("ana@example.com:s3creto"),
                        QStringLiteral("--mail-from"), QStringLiteral("ana@example.com"),
                        QStringLiteral("--mail-rcpt"), QStringLiteral("pagos@proveedor.com"),
                        QStringLiteral("-F"), QStringLiteral("=Adjuntamos la orden de pago.")};
    for (const QString &p : pdfs)
        args << QStringLiteral("-F") << QStringLiteral("=@") + p + QStringLiteral(";encoder=base64");
    QElapsedTimer peer;
    peer.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    curl.waitForFinished(-1);
    const qint64 curlMs = peer.elapsed();
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());

    std::printf("Automatic e-mail of a payment with 3 certificates, call to SMTP hand-off: %lld ms "
                "(target 2000 ms); curl sending the 4 PDFs %lld ms; ratio %.2f\n",
                (long long)oursMs, (long long)curlMs,
                double(oursMs) / double(qMax<qint64>(curlMs, 1)));
    return oursMs < 2000 ? 0 : 2;
}
