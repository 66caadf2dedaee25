/*
 * Settles which account the form sends from and then lays out its preview and body box. Values are
 * taken in order of preference, a later source filling only what is still blank, until a missing
 * user name brings in the fallback account. The steps depend on that order: the port follows from
 * the provider in the user's row, and the sender address is completed last. Layout depends on
 * ArchivoWeb, MostrarAntes, EnvioManual and the running program.
 */
#include "mail/frmenviar.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "errors/blanks.h"
#include "errors/utilobjects.h"
#include "errors/vornutil.h"
#include "mail/emailaux.h"
#include "mail/instalacioncorreo.h"
#include "platform/ado/recordset.h"
#include "platform/ui/twips.h"
#include "services/config.h"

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

    ado::Recordset usuario;
    if (gDB_Dll().ExisteEnTabla(QStringLiteral("ta_usuarios"), gUsuarioActivo,
                                QStringLiteral("nombre"), &usuario, ado::adBSTR, QString(),
                                true)) {
        const auto columna = [&](const char *nombre) {
            return gUtil().TextoDeCampo(usuario.value(QString::fromLatin1(nombre)));
        };
        ProveedorCorreo = columna("eMail_Server");
        UsuarioCorreo = columna("email_usuario");
        PasswordCorreo = columna("email_Password");
        NombreCorreo = columna("Email_Nombre");
        OtroServidor = columna("email_ServerOtro");
        RemitenteCorreo = columna("email_de");
        // A provider named here fixes the port, so Gmail gives 465 and email_puerto is not
        // consulted. Any other name leaves the port alone, to be completed from the store if
        // blank.
        if (ProveedorCorreo.compare(QStringLiteral("OTRO"), Qt::CaseInsensitive) == 0)
            PuertoCorreo = QStringLiteral("25");
        else if (ProveedorCorreo.compare(QStringLiteral("Gmail"), Qt::CaseInsensitive) == 0)
            PuertoCorreo = QStringLiteral("465");
        else if (trimBlanks(ProveedorCorreo).compare(QStringLiteral("Hotmail"),
                                                     Qt::CaseInsensitive)
                 == 0)
            PuertoCorreo = QStringLiteral("25");
    }
    gDB_Dll().CierraRecordset(usuario);

    // Fills a variable only when it is blank or holds nothing but spaces, so a value from the
    // user's row is kept.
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

    // Without a user name the provider, password, server, port and authentication are all replaced
    // together, since values gathered for another account would not match the fallback's login.
    // Only a display name already found is kept.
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
    // The fallback sets no sender address, so this applies to it as well.
    if (enBlanco(RemitenteCorreo))
        RemitenteCorreo = trimBlanks(Cfg(QStringLiteral("eMail_De")));

    // Resets the shared selection to one empty entry, the same state it has at program start,
    // rather than to an empty list.
    gCorreosSeleccionados = QStringList{QString()};

    // The preview and the body box, by how the form was opened.
    WebBrowser1->setAcceptDrops(false);
    if (!ArchivoWeb.isEmpty() && MostrarAntes) {
        WebBrowser1->setVisible(true);
        WebBrowser1->setGeometry(twips::toPixels(10), WebBrowser1->y(),
                                 width() - twips::toPixels(260), WebBrowser1->height());
        WebBrowser1->setSource(QUrl::fromLocalFile(ArchivoWeb));
    }
    // Decides after the block above, so a manual send hides a preview that was just made visible.
    if (!ArchivoWeb.isEmpty() && !EnvioManual) {
        txtfields[3]->setVisible(true);
    } else {
        WebBrowser1->setVisible(false);
        txtfields[3]->setVisible(true);
    }
    QWidget *mensaje = txtfields[3];
    // The body box takes 1260 twips beside a visible preview and 5460 without one. isVisibleTo is
    // used because isVisible stays false until the form itself is on screen.
    if (!esPrograma(instalacionCorreo::programaTareas())) {
        mensaje->resize(mensaje->width(),
                        twips::toPixels(WebBrowser1->isVisibleTo(this) ? 1260 : 5460));
    } else {
        // For the task program the preview starts at the body box's top instead, at the full 5460.
        WebBrowser1->setGeometry(WebBrowser1->x(), mensaje->y(), WebBrowser1->width(),
                                 twips::toPixels(5460));
    }
}
