// The automatic e-mail of a payment with three withholding certificates, from the call to the
// message handed to a local SMTP server (STARTTLS and login): its four documents printed
// through the report engine and sent. The peer is the curl command-line program sending the
// same four PDFs to the same server in the same run. Target: under 2 s.
#include "correobench.h"

#include "mail/frmenviar.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"

#include <QApplication>
#include <QDirIterator>

namespace {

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
    QTemporaryDir temp;
    qputenv("TEMP", temp.path().toUtf8());
    qputenv("TMP", temp.path().toUtf8());
    correobench::Entorno entorno;
    if (!entorno.server.started()) {
        std::fprintf(stderr, "the SMTP server did not start\n");
        return 1;
    }
    sesion().claveSesion = QStringLiteral("CAJA01|ANA");
    GrabaDfg(QStringLiteral("NOMBRE"), QStringLiteral("Ferretería Sur S.A."));
    gImpresion().setCarpetaReportes(QStringLiteral(KQ_DEFAULT_REPORTS_DIR "/"));
    datos(entorno.tdb);

    QString cuenta = QStringLiteral("PR001");
    QString tc = QStringLiteral("OPG");
    bool pantalla = false;
    bool forzar = false;
    QElapsedTimer ours;
    ours.start();
    FrmEnviar::instancia().VerificaeMail(cuenta, tc, QStringLiteral("000100000012A"), pantalla,
                                         forzar, QString());
    const qint64 oursMs = ours.elapsed();
    QStringList pdfs;
    QDirIterator it(temp.path(), {QStringLiteral("*.PDF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pdfs << it.next();
    if (pdfs.size() != 4 || entorno.mensajes() != 1 || entorno.dialogs.questions > 0) {
        std::fprintf(stderr, "the e-mail did not go out with its four documents\n");
        return 1;
    }
    const qint64 curlMs =
        correobench::envioCurl(entorno, {QStringLiteral("pagos@proveedor.com")},
                               QStringLiteral("Adjuntamos la orden de pago."), pdfs);
    if (curlMs < 0)
        return 1;

    std::printf("Automatic e-mail of a payment with 3 certificates, call to SMTP hand-off: %lld ms "
                "(target 2000 ms); curl sending the 4 PDFs %lld ms; ratio %.2f\n",
                (long long)oursMs, (long long)curlMs,
                double(oursMs) / double(qMax<qint64>(curlMs, 1)));
    return oursMs < 2000 ? 0 : 2;
}
