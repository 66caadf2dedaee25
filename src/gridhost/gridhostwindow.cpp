#include "gridhost/gridhostwindow.h"

#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "errors/errorhandler.h"
#include "errors/passover.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "forms/formlook.h"
#include "lookup/armaconsultatop.h"
#include "platform/shell/process.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "signon/parametrossesion.h"
#include "sharedwindows/gdisplay.h"

#include <QAction>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The window paints the marks itself: the view draws no selection and no focus frame.
class SinSeleccion : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};

} // namespace

GridHostWindow::GridHostWindow(const Config &config, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
{
    setObjectName(config.nombre);
    setWindowTitle(config.titulo);
    KqDbGridA1 = new KqDbGridA(this);
    KqDbGridA1->setObjectName(QStringLiteral("KqDbGridA1"));
    KqDbGridA1->MsFlexGrid->setItemDelegate(new SinSeleccion(KqDbGridA1->MsFlexGrid));
    resize(twips::toPixels(12000), twips::toPixels(7500));

    connect(KqDbGridA1, &KqDbGridA::MsFlexGridDblClick, this, [this] { abrirFilaActual(); });
    connect(KqDbGridA1, &KqDbGridA::MSFlexGridKeyDown, this,
            [this](int &k, int &s) { MSFlexGridKeyDown(k, s); });
    connect(KqDbGridA1, &KqDbGridA::MSFlexGridKeyUp, this,
            [this](int &k, int &s) { MSFlexGridKeyUp(k, s); });
    connect(KqDbGridA1, &KqDbGridA::MSFlexGridMouseDown, this,
            [this](int &, int &s, float &, float &) { MSFlexGridMouseDown(s); });
    connect(KqDbGridA1, &KqDbGridA::MSFlexGridRowColChange, this,
            [this] { MSFlexGridRowColChange(); });
    connect(KqDbGridA1, &KqDbGridA::MsFlexGridSelChange, this, [this] { MsFlexGridSelChange(); });
    connect(KqDbGridA1, &KqDbGridA::MsFlexGridClick, this, [this] { MsFlexGridClick(); });
    connect(KqDbGridA1, &KqDbGridA::Toolbar3Click, this,
            [this](QAction *boton) { Toolbar3Click(boton); });
    connect(KqDbGridA1, &KqDbGridA::CambioPagina, this, [this](int &) { marcasTrasLlenado(); });
}

QColor GridHostWindow::colorMarca()
{
    return QColor(200, 220, 255);
}

QColor GridHostWindow::colorNormal()
{
    // What the grid paints an unhighlighted row with.
    return QColor(255, 255, 255);
}

void GridHostWindow::cargar()
{
    passingOver().run([&] { CargarDatos(); });
    if (m_config.aplicaEstilo)
        passingOver().run([&] { AplicaEstilo(this, true); });
    passingOver().run([&] {
        KqDbGridA1->setFocus();
        KqDbGridA1->MsFlexGrid->setFocus();
    });
    passingOver().run([&] { KqDbGridA1->setRowCol(1, 1); });
    passingOver().run([&] {
        KqDbGridA1->setGuiaEnabled(false);
        KqDbGridA1->setSobreEnabled(false);
    });
}

void GridHostWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    passingOver().run([&] {
        KqDbGridA1->setGeometry(0, 0, qMax(0, width() - twips::toPixels(200)),
                                qMax(0, height() - twips::toPixels(500)));
    });
}

void GridHostWindow::CargarDatos()
{
    Steps s([this](const ado::Error &e) {
        passingOver().run([] { gDisplay().CartelCerrar(); });
        return manejaError(e, QStringLiteral("Cargar Datos"));
    }, Steps::RetryIgnore);
    bool cancelado = false;
    s.run([&] {
        m_filaPintada = -1;
        KqDbGridA1->prevRow = -1;
    });
    s.run([&] { gDisplay().CartelInicio(QStringLiteral("Cargando"), true); });
    s.run([&] { gDisplay().CartelMostrar(cancelado); });
    s.run([&] { gDisplay().CartelMostrar(cancelado, QStringLiteral("Cargando Datos")); });
    s.run([&] {
        KqDbGridA1->setPrimaryKey(m_config.clave);
        QString tabla = m_config.tabla;
        QString orden = m_config.campoOrden;
        KqDbGridA1->setSql(m_config.sql.isEmpty() ? ArmaConsultaTop(tabla, orden)
                                                  : m_config.sql);
        KqDbGridA1->setColumnas(true);
    });
    s.run([&] { KqDbGridA1->AjustarColumnas(); });
    s.run([&] { KqDbGridA1->LoadKqDBGrid(); });
    s.run([&] { KqDbGridA1->AjustarColumnas(); });
    s.run([&] { gDisplay().CartelCerrar(); });
}

int GridHostWindow::IndexCol(const QString &titulo) const
{
    return KqDbGridA1->IndexColGrid(titulo);
}

bool GridHostWindow::marcada(int fila, int columna) const
{
    return KqDbGridA1->grilla().CellBackColor(fila, columna) == colorMarca();
}

QStringList GridHostWindow::clavesMarcadas() const
{
    const GridModel &m = KqDbGridA1->grilla();
    const int columna = IndexCol(KqDbGridA1->PrimaryKey());
    QStringList claves;
    if (columna >= m.Cols())
        return claves;
    for (int fila = 1; fila < m.Rows(); ++fila) {
        if (marcada(fila, columna))
            claves.append(m.TextMatrix(fila, columna));
    }
    return claves;
}

void GridHostWindow::pintarFilas(int desde, int hasta, bool marca)
{
    GridModel &m = KqDbGridA1->grilla();
    const QColor color = marca ? colorMarca() : colorNormal();
    const int clave = IndexCol(KqDbGridA1->PrimaryKey());
    for (int fila = qMax(desde, 1); fila <= hasta && fila < m.Rows(); ++fila) {
        for (int c = 1; c < m.Cols(); ++c)
            m.setCellBackColor(fila, c, color);
        if (clave < m.Cols()) {
            if (marca)
                m_marcadas.insert(m.TextMatrix(fila, clave));
            else
                m_marcadas.remove(m.TextMatrix(fila, clave));
        }
    }
}

void GridHostWindow::marcasTrasLlenado()
{
    const QSet<QString> antes = std::exchange(m_marcadas, {});
    m_filaPintada = -1;
    KqDbGridA1->prevRow = -1;
    const GridModel &m = KqDbGridA1->grilla();
    const int clave = IndexCol(KqDbGridA1->PrimaryKey());
    if (antes.isEmpty() || clave >= m.Cols())
        return;
    for (int fila = 1; fila < m.Rows(); ++fila) {
        if (antes.contains(m.TextMatrix(fila, clave)))
            pintarFilas(fila, fila, true);
    }
}

void GridHostWindow::limpiarMarcas()
{
    m_marcadas.clear();
    GridModel &m = KqDbGridA1->grilla();
    if (!m.hasCellColours())
        return;
    for (int fila = 1; fila < m.Rows(); ++fila) {
        // The grid's own click highlight is no mark but is cleared with them.
        for (int c = 1; c < m.Cols(); ++c) {
            const QColor actual = m.CellBackColor(fila, c);
            if (actual.isValid() && actual != colorNormal())
                m.setCellBackColor(fila, c, colorNormal());
        }
    }
}

void GridHostWindow::MSFlexGridKeyDown(int &KeyCode, int &Shift)
{
    if (!m_config.teclas)
        return;
    if (Shift == 1)
        ShiftPresionado = true;
    else if (Shift == 2)
        CtrlPresionado = true;
    if (KeyCode == 13)
        abrirFilaActual();
}

void GridHostWindow::MSFlexGridKeyUp(int &, int &)
{
    ShiftPresionado = false;
    CtrlPresionado = false;
}

void GridHostWindow::MSFlexGridMouseDown(int Shift)
{
    if (!m_config.teclas)
        return;
    // The click carries the modifiers held at that moment, also when the key went down or up
    // while the keyboard was elsewhere and the grid never saw it. Both held: the flags stay as
    // the key-downs set them.
    if (Shift == 0) {
        ShiftPresionado = CtrlPresionado = false;
    } else if (Shift == 1) {
        ShiftPresionado = true;
        CtrlPresionado = false;
    } else if (Shift == 2) {
        CtrlPresionado = true;
        ShiftPresionado = false;
    }
}

void GridHostWindow::MSFlexGridRowColChange()
{
    if (ShiftPresionado || PintandoFilas)
        return;
    const int r = KqDbGridA1->Row();
    if (r < 1)
        return;
    PintandoFilas = true;
    QTableView *vista = KqDbGridA1->MsFlexGrid;
    vista->setUpdatesEnabled(false);
    bool marca = true;
    if (CtrlPresionado) {
        marca = !marcada(r, 1);
    } else {
        limpiarMarcas();
    }
    pintarFilas(r, r, marca);
    m_ancla = r;
    m_filaPintada = r;
    m_marcaPintada = marca;
    vista->setUpdatesEnabled(true);
    PintandoFilas = false;
}

void GridHostWindow::MsFlexGridSelChange()
{
    if (!ShiftPresionado)
        return;
    const int r1 = KqDbGridA1->Row();
    if (r1 < 1)
        return;
    QTableView *vista = KqDbGridA1->MsFlexGrid;
    vista->setUpdatesEnabled(false);
    limpiarMarcas();
    pintarFilas(qMin(m_ancla, r1), qMax(m_ancla, r1), true);
    vista->setUpdatesEnabled(true);
    m_ancla = r1;
    m_filaPintada = r1;
    m_marcaPintada = true;
}

void GridHostWindow::MsFlexGridClick()
{
    // The grid highlights the clicked row and clears the one it highlighted before; the marks
    // decided on the way in stand.
    KqDbGridA1->prevRow = -1;
    if (m_filaPintada >= 1 && m_filaPintada == KqDbGridA1->Row())
        pintarFilas(m_filaPintada, m_filaPintada, m_marcaPintada);
}

void GridHostWindow::Toolbar3Click(QAction *boton)
{
    if (boton)
        comando(boton->objectName());
}

int GridHostWindow::manejaError(const ado::Error &error, const QString &rutina)
{
    return ManejaError(error, 18, rutina);
}

void GridHostWindow::configurar()
{
    Steps s([this](const ado::Error &e) { return manejaError(e, QStringLiteral("Form_Load")); },
            Steps::RetryIgnore);
    const DB_Dll &db = gDB_Dll();
    const QString programa = carpetaProgramaConBarra() + QStringLiteral("CFGConsXqj");
    // The configuration program gets no password.
    SessionParameters valores;
    valores.server = db.gServidor();
    valores.dbName = db.gDBName();
    valores.usuario = db.gUsuario();
    valores.parametroAdicional = m_config.adicional;
    valores.usuarioLogeado = gUsuarioActivo;
    valores.caja = gCaja;
    const QString parametros = buildSessionParameters(valores);
    shell::RunResult resultado;
    s.run([&] {
        resultado = shell::runProgram(programa, {parametros}, -1);
        if (resultado.outcome == shell::RunResult::NotStarted)
            runtimeerror::raise(53, resultado.error);
    });
    if (s.left())
        return;
    if (resultado.outcome == shell::RunResult::NotStarted) {
        ui::msgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de "
                                  "sistemas"),
                   ui::Critical, QStringLiteral("Atención"));
    }
    CargarDatos();
}

void GridHostWindow::ValidaLocalidad(QString &Localidad, QString &Provincia) const
{
    if (Provincia.isEmpty()) {
        Provincia = QStringLiteral("Buenos Aires");
    } else {
        Provincia = gDB_Dll()
                        .DatosTabla(QStringLiteral("ta_estados"), Provincia,
                                    QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo"),
                                    ado::adBSTR)
                        .toString();
        if (Provincia.isEmpty())
            Provincia = QStringLiteral("Buenos Aires, Argentina");
    }
    const QString l = Localidad.trimmed();
    for (const char *capital : {"CAP.FED.", "CAPITAL FEDERAL", "CAP.FED"}) {
        if (l.compare(QLatin1String(capital), Qt::CaseInsensitive) == 0) {
            Provincia = QStringLiteral("Argentina");
            Localidad = QStringLiteral("Capital Federal");
            break;
        }
    }
}
