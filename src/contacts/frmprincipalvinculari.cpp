#include "contacts/frmprincipalvinculari.h"

#include "contacts/contactlookup.h"
#include "contacts/frmma_vinculari.h"
#include "contacts/neighbours.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "database/session.h"
#include "errors/errorhandler.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "platform/shell/process.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "settings/config.h"

#include <QCloseEvent>

namespace {

GridHostWindow::Config configuracion()
{
    return {.nombre = QStringLiteral("FrmPrincipalVinculari"),
            .titulo = QStringLiteral("Actualización de Vinculari"),
            .tabla = QStringLiteral("MA_VINCULARI"),
            .campoOrden = QStringLiteral("Nombre_y_Apellido"),
            .clave = QStringLiteral("idContacto"),
            .sql = QString(),
            .aplicaEstilo = true,
            .teclas = true,
            .adicional = QStringLiteral("VINCULARI")};
}

bool es(const QString &clave, const char *texto)
{
    return clave.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

} // namespace

FrmPrincipalVinculari::FrmPrincipalVinculari(QWidget *parent)
    : GridHostWindow(configuracion(), parent)
{
    cargar();
}

FrmPrincipalVinculari &listaContactos()
{
    // Widgets are never destroyed at exit: the application object goes first.
    static FrmPrincipalVinculari *ventana = new FrmPrincipalVinculari;
    return *ventana;
}

void FrmPrincipalVinculari::closeEvent(QCloseEvent *event)
{
    event->accept();
    ui::terminate(0);
}

void FrmPrincipalVinculari::comando(const QString &clave)
{
    Steps s(QStringLiteral("Form_Load"), Steps::RetryIgnore);
    if (es(clave, "Configurar"))
        configurar();
    else if (es(clave, "SALIR"))
        ui::terminate(0);
    else if (es(clave, "NUEVO"))
        s.run([&] { nuevo(); });
    else if (es(clave, "MAPA"))
        s.run([&] { mapa(); });
    else if (es(clave, "MAIL"))
        s.run([&] { mail(); });
}

void FrmPrincipalVinculari::abrirFilaActual()
{
    const GridModel &m = KqDbGridA1->grilla();
    if (m.Rows() <= 1)
        return;
    const int fila = KqDbGridA1->Row();
    const int columna = IndexCol(KqDbGridA1->PrimaryKey());
    if (fila < 1 || columna >= m.Cols())
        return;
    Steps s(QStringLiteral("Form_Load"), Steps::RetryIgnore);
    s.run([&] {
        frmMA_VINCULARI &form = formContacto();
        form.DesdePlanilla = true;
        form.abrirContacto(m.TextMatrix(fila, columna));
        form.show();
        form.raise();
    });
}

void FrmPrincipalVinculari::nuevo()
{
    frmMA_VINCULARI &form = formContacto();
    form.UtilKep1_click(QStringLiteral("NUEVO"));
    form.DesdePlanilla = true;
    form.show();
    form.raise();
}

void FrmPrincipalVinculari::mapa()
{
    const QStringList claves = clavesMarcadas();
    const QHash<qint64, QString> cuentas =
        contactos::columnaPorContacto(claves, QStringLiteral("CuentaRel"));
    QStringList lista;
    for (const QString &clave : claves) {
        qint64 n = 0;
        if (!contactos::numeroContacto(clave, &n))
            continue;
        const QString cuenta = cuentas.value(n).trimmed();
        // A contact filed under no account has no address to draw.
        if (!cuenta.isEmpty())
            lista.append(cuenta);
    }
    contactos::mostrarMapa(lista);
}

void FrmPrincipalVinculari::mail()
{
    QString remitente = Cfg(QStringLiteral("email_de")).trimmed();
    const CorreoUsuario &propio = sesion().correo;
    if (propio.encontrado)
        remitente = !propio.usuario.isEmpty() ? propio.usuario
                                              : Cfg(QStringLiteral("email_usuario"));

    const QStringList claves = clavesMarcadas();
    const QHash<qint64, QString> correos =
        contactos::columnaPorContacto(claves, QStringLiteral("email"));
    QStringList direcciones;
    for (const QString &clave : claves) {
        qint64 n = 0;
        direcciones.append(contactos::numeroContacto(clave, &n) ? correos.value(n).trimmed()
                                                                : QString());
    }
    contactos::abrirEnvio(remitente, contactos::listaDestinatarios(direcciones));
}
