#include "mail/frmenviar.h"

#include "base/utilobjects.h"
#include "base/vornsistema.h"
#include "base/vornutil.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "errors/runtimeerror.h"
#include "mail/estiloscss.h"
#include "platform/ado/recordset.h"
#include "platform/text/textfile.h"
#include "utilities/fileutils.h"

#include <QLineEdit>

namespace {

constexpr int ArchivoNoEncontrado = 53; // the language's "file not found"

} // namespace

void FrmEnviar::EnviarMail_Especial(const QString &Cuenta, const QString &Arch)
{
    const QString carpetaEstilos = gUtil().CarpetaConBarra(gSistema().CarpetaTemporal());
    MostrarAntes = true;
    ArchivoWeb = Arch;
    QString destinatarios;
    ado::Recordset rs;
    if (gDB_Dll().ExisteEnTabla(QStringLiteral("MA_CUENTASADIC"), Cuenta,
                                QStringLiteral("CODIGO"), &rs))
        destinatarios = gUtil().TextoDeCampo(rs.value(QStringLiteral("Mail")));
    gDB_Dll().CierraRecordset(rs);
    if (sesion().correo.encontrado)
        setTexto(0, sesion().correo.usuario);
    if (Arch.isEmpty())
        return;
    bool leido = false;
    const QStringList lineas = text::readLines(localPath(Arch), &leido);
    if (!leido)
        runtimeerror::raise(ArchivoNoEncontrado, Arch);
    GeneraEstilosCss(carpetaEstilos);
    txtAttach->setText(Arch + u';');
    setTexto(txtfields.indexOf(campo(QStringLiteral("Mensaje"))), lineas.join(QString()));
    setTexto(txtfields.indexOf(campo(QStringLiteral("Para"))), destinatarios);
    muestra();
}
