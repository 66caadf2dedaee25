#include "maps/frmprincipalmapas.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "errors/errorhandler.h"
#include "errors/passover.h"
#include "errors/steps.h"
#include "maps/frmmapa.h"
#include "platform/ui/dialogs.h"
#include "sharedwindows/dll_display.h"
#include "sharedwindows/gdisplay.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>

namespace {

// The grid pages on IdMapa, the view's unique row key: an account has a row per branch, so
// its code alone would lose rows across pages.
GridHostWindow::Config configuracion()
{
    return {.nombre = QStringLiteral("FrmPrincipalMapas"),
            .titulo = QStringLiteral("Actualización de Vinculari"),
            .tabla = QStringLiteral("VT_PARA_MAPAS"),
            .campoOrden = QStringLiteral("IdMapa"),
            .clave = QStringLiteral("IdMapa"),
            .sql = QStringLiteral("Select * from VT_PARA_MAPAS "),
            .aplicaEstilo = false,
            .teclas = false,
            .adicional = QStringLiteral("vt_pl_clientes")};
}

bool es(const QString &clave, const char *texto)
{
    return clave.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

QPointer<FrmPrincipalMapas> &unica()
{
    static QPointer<FrmPrincipalMapas> ventana;
    return ventana;
}

} // namespace

FrmPrincipalMapas::FrmPrincipalMapas(QWidget *parent)
    : GridHostWindow(configuracion(), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    cargar();
}

FrmPrincipalMapas &FrmPrincipalMapas::instancia()
{
    if (!unica())
        unica() = new FrmPrincipalMapas;
    return *unica();
}

bool FrmPrincipalMapas::cargada()
{
    return !unica().isNull();
}

void FrmPrincipalMapas::closeEvent(QCloseEvent *event)
{
    if (unica() == this)
        unica() = nullptr;
    event->accept();
}

int FrmPrincipalMapas::manejaError(const ado::Error &error, const QString &rutina)
{
    return TrataError(error, 18, rutina);
}

void FrmPrincipalMapas::comando(const QString &clave)
{
    if (es(clave, "Configurar"))
        configurar();
    else if (es(clave, "SALIR"))
        close();
    else if (es(clave, "MAPA"))
        mapa();
}

void FrmPrincipalMapas::mapa()
{
    Steps s([this](const ado::Error &e) {
        passingOver().run([] { gDisplay().CartelCerrar(); });
        return manejaError(e, QStringLiteral("Form_Load"));
    }, Steps::RetryIgnore);
    m_agregadas = 0;
    s.run([&] { gDisplay().CartelInicio(QStringLiteral("Agregar direcciones"), true); });
    const GridModel &m = KqDbGridA1->grilla();
    int columnaCodigo = 0;
    int columnaSucursal = 0;
    s.run([&] {
        columnaCodigo = IndexCol(QStringLiteral("Codigo"));
        columnaSucursal = IndexCol(QStringLiteral("Sucursal"));
        KqDbGridA1->setRowCol(KqDbGridA1->Row(), IndexCol(KqDbGridA1->PrimaryKey()));
    });
    for (int fila = 1; !s.left() && fila < m.Rows(); ++fila) {
        bool cancelado = false;
        s.run([&] {
            const QString codigo = m.TextMatrix(fila, columnaCodigo);
            const QString sucursal = m.TextMatrix(fila, columnaSucursal);
            FrmMapa &mapa = FrmMapa::instancia();
            // Numbered once after the last row: renumbering after each took seconds.
            mapa.numeraAlAgregar(false);
            const int antes = mapa.lvwDB ? mapa.lvwDB->topLevelItemCount() : 0;
            mapa.AgregaCuenta(codigo, sucursal, QString(), QString(), QString(), QString(),
                              QString(), QString(), QString());
            // Only the rows the map window found and added count.
            if (FrmMapa::cargada() && FrmMapa::instancia().lvwDB->topLevelItemCount() > antes)
                ++m_agregadas;
            QCoreApplication::processEvents();
            gDisplay().CartelMostrar(cancelado, QStringLiteral("Agregando Direcciones"), codigo);
        });
        if (cancelado)
            break;
    }
    if (FrmMapa::cargada())
        passingOver().run([] { FrmMapa::instancia().numeraAlAgregar(true); });
    passingOver().run([] { gDisplay().CartelCerrar(); });
    if (s.left())
        return;
    ui::msgBox(QStringLiteral("Se agregaron al mapa %1 direcciones").arg(m_agregadas),
               ui::Information, QStringLiteral("Atencion"));
    CargarDatos();
}
