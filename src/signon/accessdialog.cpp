#include "signon/accessdialog.h"

#include "database/databaseui.h"
#include "signon/frmreconectar.h"
#include "signon/frmacceso.h"
#include "signon/installation.h"
#include "signon/accessdialog_seam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

DB_Dll::AccesoHook &runner()
{
    static DB_Dll::AccesoHook hook;
    return hook;
}

// The one dialog of the run; each showing loads it again (list, look).
DB_Dll::Acceso showRealDialog(const DB_Dll::Acceso &inicial)
{
    static QPointer<frmAcceso> dialog;
    if (!dialog) {
        dialog = new frmAcceso;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
    DB_Dll::Acceso respuesta;
    // Asked again while it is showing (a registration's failed open): that attempt is
    // cancelled rather than nesting the dialog.
    if (dialog->isVisible())
        return respuesta;
    dialog->Cargar();
    dialog->TxtDbName->setText(inicial.TxtDbName);
    dialog->TxtServidor->setText(inicial.TxtServidor);
    dialog->TxtUserId->setText(inicial.TxtUserId);
    dialog->TxtUserPassword->setText(inicial.TxtUserPassword);
    dialog->CboPlataformaDB->setCurrentIndex(inicial.CboPlataformaDB);
    dialog->exec();
    respuesta.Aceptar = dialog->Aceptar;
    respuesta.TxtDbName = dialog->TxtDbName->text();
    respuesta.TxtServidor = dialog->TxtServidor->text();
    respuesta.TxtUserId = dialog->TxtUserId->text();
    respuesta.TxtUserPassword = dialog->TxtUserPassword->text();
    respuesta.CboPlataformaDB = dialog->CboPlataformaDB->currentIndex();
    return respuesta;
}

} // namespace

DB_Dll::Acceso runAccessDialog(const DB_Dll::Acceso &inicial)
{
    return runner() ? runner()(inicial) : showRealDialog(inicial);
}

void setAccessDialogRunner(DB_Dll::AccesoHook hook)
{
    runner() = std::move(hook);
}

DatabaseUi signOnWindows()
{
    return DatabaseUi{
        .dialogoAcceso = &runAccessDialog,
        .claveLoginBase = &installation::databaseLoginPassword,
        .ventanaReconexion = &cargaFrmReconectar,
    };
}
