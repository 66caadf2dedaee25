#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "mail/documentoscorreo.h"
#include "mail/emailaux.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "printing/vouchers/emailscomprobante.h"
#include "settings/config.h"
#include "utilities/fileutils.h"
#include "utilities/runtime.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString nombreCuenta(const QString &cuenta)
{
    return gDB_Dll()
        .DatosTabla(QStringLiteral("ma_cuentas"), cuenta, QStringLiteral("descripcion"),
                    QStringLiteral("codigo"))
        .toString();
}

QString textoDe(const ado::Recordset &rs, const QString &columna)
{
    return rs.value(columna).toString();
}

} // namespace

void FrmEnviar::VerificaeMail(QString &Cuenta, QString &TC, const QString &IdComprobante,
                              bool &PorPantalla, bool &ForzarEnvio, const QString &eMailFijo)
{
    Steps pasos(QStringLiteral("Aceptar"), Steps::RetryIgnore);
    bool sinConfirmacion = false;
    DocumentosCorreo documentos;
    ado::Recordset definicion;

    pasos.run([&] {
        carga();
        if (ChkAutomatico->checkState() != Qt::Unchecked)
            ForzarEnvio = true;
    });
    if (pasos.left())
        return;
    const bool forzado = ForzarEnvio;
    if (forzado) {
        sinConfirmacion = gModoEnvio == 1;
        PorPantalla = false;
        if (!TC.isEmpty())
            documentos = GeneraDocumentosCorreo(Cuenta, TC, IdComprobante, false, pasos);
    } else {
        pasos.run([&] {
            gDB_Dll().AbrirRecordset(
                QStringLiteral("select * from v_ma_email where baja = 0 and codigoactivador "
                               "like %1")
                    .arg(DB_Dll::textLiteral(u'%' + TC + u'%')),
                definicion);
        });
        if (pasos.left())
            return;
        if (definicion.eof()) {
            gDB_Dll().CierraRecordset(definicion);
            descarga();
            return;
        }
        pasos.run([&] {
            const QVariant valor = definicion.value(QStringLiteral("SinConfirmacion"));
            if (!valor.isNull())
                sinConfirmacion = valor.toBool();
        });
        documentos = GeneraDocumentosCorreo(Cuenta, TC, IdComprobante, PorPantalla, pasos);
        if (PorPantalla)
            return;
    }
    if (pasos.left())
        return;
    // One footer file serves both the preview and the message.
    QString pie;
    pasos.run([&] { GeneraArchivoPie(pie); });
    if (forzado == false || !TC.isEmpty()) {
        // The message preview while the e-mail is composed.
        pasos.run([&] {
            WebBrowser1->setGeometry(twips::toPixels(10), WebBrowser1->y(),
                                     width() - twips::toPixels(260), WebBrowser1->height());
            WebBrowser1->setVisible(true);
            WebBrowser1->setSource(QUrl::fromLocalFile(localPath(pie)));
            repaint();
        });
    }

    pasos.run([&] { ArchivoWeb = pie; });
    pasos.run([&] {
        this->TC = TC;
        this->IdComprobante = IdComprobante;
        this->Cuenta = Cuenta;
        txtAttach->setText(documentos.adjunto);
        archAdjunto = documentos.adjunto;
    });
    pasos.run([&] {
        if (trimBlanks(Cuenta).isEmpty())
            return;
        const QString fax = gDB_Dll()
                                .DatosTabla(QStringLiteral("vt_clientes"), Cuenta,
                                            QStringLiteral("fax"), QStringLiteral("Codigo"))
                                .toString();
        txtParaWhatsapp->setText(fax);
        LblMailWSapp->setText(fax);
    });
    componeCorreo(forzado, eMailFijo, forzado ? nullptr : &definicion, pasos);
    pasos.run([&] {
        if (TC.compare(u"PR", Qt::CaseInsensitive) == 0
            && ValorLinkPresupuesto.compare(u"SI", Qt::CaseInsensitive) == 0) {
            QString archivo;
            QString adjunto = documentos.adjunto;
            ObtenerLink(IdComprobante.mid(0, 4), IdComprobante.mid(4, 8), IdComprobante.mid(12, 1),
                        true, archivo, adjunto);
        }
    });
    pasos.run([&] {
        WebBrowser1->setVisible(false);
        txtfields[3]->resize(txtfields[3]->width(), twips::toPixels(5460));
        CargaMensaje();
    });
    if (pasos.left())
        return;

    // A partial voucher, or one whose document is missing, is never mailed as whole.
    QString motivo;
    if (documentos.fallasDatos > 0)
        motivo = QStringLiteral("No se envió el correo: los datos de impresión del comprobante ")
            + TC + u' ' + IdComprobante + QStringLiteral(" quedaron incompletos (")
            + QString::number(documentos.fallasDatos) + QStringLiteral(" pasos fallidos)")
            + (documentos.avisos.isEmpty() ? QString() : u' ' + documentos.avisos.join(u' '));
    else if (!documentos.faltantes.isEmpty())
        motivo = QStringLiteral("No se envió el correo: no se generó el documento ")
            + documentos.faltantes.join(QStringLiteral(", "));
    if (!motivo.isEmpty()) {
        pasos.run([&] {
            RegistrarEnvio(true, motivo, QString(), false);
            if (!pSilencioso)
                ui::msgBox(motivo, ui::Exclamation, QStringLiteral("Aviso al operador"));
        });
    } else if (sinConfirmacion) {
        pasos.run([&] {
            MostrarAntes = false;
            cmdSend_Click();
            descarga();
        });
    } else {
        pasos.run([&] {
            pSalir = false;
            MostrarAntes = true;
            muestraModal();
        });
    }
    if (pasos.left())
        return;
    // The HTML export is only a step towards the attachment; one never written is no fault.
    pasos.run([&] {
        if (!documentos.html.isEmpty() && QFile::exists(localPath(documentos.html))
            && !QFile::remove(localPath(documentos.html)))
            runtimeerror::raise(runtimeerror::PathFileAccess, documentos.html);
    });
    if (pasos.left())
        return;
    gDB_Dll().CierraRecordset(definicion);
    descarga();
}

void FrmEnviar::componeCorreo(bool forzado, const QString &eMailFijo,
                              const ado::Recordset *definicion, Steps &pasos)
{
    const QString numero = IdComprobante;
    if (forzado) {
        pasos.run([&] {
            if (trimBlanks(texto(0)).isEmpty())
                setTexto(0, trimBlanks(Cfg(QStringLiteral("email_de"))));
        });
        pasos.run([&] {
            if (!trimBlanks(Cuenta).isEmpty() && trimBlanks(texto(1)).isEmpty())
                setTexto(1, !eMailFijo.isEmpty() ? eMailFijo
                                                 : ObtieneEmailsComprobante(TC, Cuenta));
        });
        pasos.run([&] {
            if (trimBlanks(texto(2)).isEmpty())
                setTexto(2, TC + u' ' + numero + u' ' + nombreCuenta(Cuenta));
        });
        return;
    }
    pasos.run([&] { setTexto(0, textoDe(*definicion, QStringLiteral("De"))); });
    pasos.run([&] {
        setTexto(1, !eMailFijo.isEmpty() ? eMailFijo : ObtieneEmailsComprobante(TC, Cuenta));
        if (trimBlanks(texto(1)).isEmpty())
            setTexto(1, textoDe(*definicion, QStringLiteral("Para")));
    });
    pasos.run([&] {
        setTexto(2, textoDe(*definicion, QStringLiteral("Asunto")) + u'(' + TC + u' ' + numero
                        + u')' + u' ' + nombreCuenta(Cuenta));
    });
    pasos.run([&] { setTexto(3, textoDe(*definicion, QStringLiteral("Mensaje"))); });
}

void FrmEnviar::muestraModal()
{
    carga();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    while (isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    setWindowModality(Qt::NonModal);
}
