#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "database/session.h"
#include "mail/emailaux.h"
#include "mail/instalacioncorreo.h"
#include "platform/ui/twips.h"
#include "settings/config.h"

#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QUrl>

namespace {

bool enBlanco(const QString &valor)
{
    return trimBlanks(valor).isEmpty();
}

} // namespace

// The sending account: each value from the user's row, else the configuration store, else
// the installation's fallback account.
void FrmEnviar::CargaCuentaCorreo()
{
    ProveedorCorreo.clear();
    UsuarioCorreo.clear();
    PasswordCorreo.clear();
    NombreCorreo.clear();
    OtroServidor.clear();
    RemitenteCorreo.clear();

    const CorreoUsuario &propio = sesion().correo;
    if (propio.encontrado) {
        ProveedorCorreo = propio.servidor;
        UsuarioCorreo = propio.usuario;
        PasswordCorreo = propio.clave;
        NombreCorreo = propio.nombre;
        OtroServidor = propio.otroServidor;
        RemitenteCorreo = propio.remitente;
        if (ProveedorCorreo.compare(QStringLiteral("OTRO"), Qt::CaseInsensitive) == 0)
            PuertoCorreo = QStringLiteral("25");
        else if (ProveedorCorreo.compare(QStringLiteral("Gmail"), Qt::CaseInsensitive) == 0)
            PuertoCorreo = QStringLiteral("465");
        else if (trimBlanks(ProveedorCorreo).compare(QStringLiteral("Hotmail"),
                                                     Qt::CaseInsensitive)
                 == 0)
            PuertoCorreo = QStringLiteral("25");
    }

    const auto completa = [](QString &variable, const char *clave) {
        if (enBlanco(variable))
            variable = trimBlanks(Cfg(QString::fromLatin1(clave)));
    };
    completa(ProveedorCorreo, "email_server");
    completa(UsuarioCorreo, "email_usuario");
    completa(PasswordCorreo, "email_password");
    if (enBlanco(AutenticacionCorreo))
        AutenticacionCorreo = Cfg(QStringLiteral("email_autenticacion"));
    completa(NombreCorreo, "email_nombre");
    completa(OtroServidor, "eMail_OtroServer");
    completa(PuertoCorreo, "email_puerto");

    if (enBlanco(UsuarioCorreo)) {
        UsuarioCorreo = instalacionCorreo::usuarioRespaldo();
        ProveedorCorreo = QStringLiteral("Otro");
        PasswordCorreo = instalacionCorreo::claveRespaldo();
        if (enBlanco(NombreCorreo))
            NombreCorreo = QStringLiteral("Envio Automatico");
        OtroServidor = instalacionCorreo::servidorRespaldo();
        PuertoCorreo = QStringLiteral("465");
        AutenticacionCorreo = QStringLiteral("SI");
    }
    if (enBlanco(RemitenteCorreo))
        RemitenteCorreo = trimBlanks(Cfg(QStringLiteral("eMail_De")));

    gCorreosSeleccionados = QStringList{QString()};

    // The preview and the body box, by how the form was opened.
    WebBrowser1->setAcceptDrops(false);
    if (!ArchivoWeb.isEmpty() && MostrarAntes) {
        WebBrowser1->setVisible(true);
        WebBrowser1->setGeometry(twips::toPixels(10), WebBrowser1->y(),
                                 width() - twips::toPixels(260), WebBrowser1->height());
        WebBrowser1->setSource(QUrl::fromLocalFile(ArchivoWeb));
    }
    if (!ArchivoWeb.isEmpty() && !EnvioManual) {
        txtfields[3]->setVisible(true);
    } else {
        WebBrowser1->setVisible(false);
        txtfields[3]->setVisible(true);
    }
    QWidget *mensaje = txtfields[3];
    if (!esPrograma(instalacionCorreo::programaTareas())) {
        mensaje->resize(mensaje->width(),
                        twips::toPixels(WebBrowser1->isVisibleTo(this) ? 1260 : 5460));
    } else {
        WebBrowser1->setGeometry(WebBrowser1->x(), mensaje->y(), WebBrowser1->width(),
                                 twips::toPixels(5460));
    }
}
