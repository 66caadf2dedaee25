#include "controls/grid/kqdbgrida.h"

#include "controls/commandbar/propertybag.h"
#include "controls/grid/exportarconsulta.h"
#include "controls/grid/exportargrilla.h"
#include "controls/grid/griddb.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/orderpictures.h"
#include "controls/grid/silentstep.h"
#include "controls/grid/wholelabel.h"
#include "database/databases.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr int AltoFiltros = 600;     // twips
constexpr int AltoComandos = 540;
constexpr int AltoEstado = 330;
constexpr int IzquierdaGrilla = 45;

const char *const ClavesHost[] = {"NUEVO", "MAPA", "MAIL", "HOJARUTA", "SOBRE", "Configurar",
                                  "SALIR"};
const char *const TitulosHost[] = {"Nuevo", "Mapa", "Mens", "Guia", "Sobre", "Config", "Salir"};
const char *const AyudasHost[] = {"Altas", "Ver en Mapa", "Enviar Email",
                                  "Imprimir Guia de Transporte", "Imprimir Sobre",
                                  "Configurar consulta", "Salir"};
const char *const PropiedadesHost[] = {"NuevoEnabled", "MapaEnabled", "MailEnabled",
                                       "GuiaEnabled", "SobreEnabled", "ConfigEnabled"};
const char *const ClavesStore[] = {"NuevoEnabled", "MapaEnabled", "MailEnabled", "GuiaEnabled",
                                   "SobreEnabled", "CheckListEnabled"};

QPushButton *boton(QWidget *parent, const char *name, const QString &text,
                   const QString &tip = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QToolButton *imagen(QWidget *parent, const char *name, const QIcon &icono, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icono);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

KqDbGridA::Acciones propias()
{
    KqDbGridA::Acciones a;
    a.exportarConsulta = [](const QString &consulta) {
        ExportarExcelPorRS(consulta, true, QString(), QString(), QString(), nullptr, false,
                           QString());
    };
    a.exportarGrilla = [](KqDbGridA &grilla) {
        ExportaExcelHFlexGrid(*grilla.MsFlexGrid, true, QString(), QString(), -1, -1, -1);
    };
    a.vistaPrevia = [](KqDbGridA &grilla) { grilla.VistaPreviaGrid(grilla.MsFlexGrid); };
    return a;
}

KqDbGridA::Acciones &instaladas()
{
    static KqDbGridA::Acciones a = propias();
    return a;
}

} // namespace

void KqDbGridA::setAcciones(const Acciones &a)
{
    instaladas() = a;
}

const KqDbGridA::Acciones &KqDbGridA::acciones()
{
    return instaladas();
}

KqDbGridA::KqDbGridA(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KqDbGridA"));
    m_model = new GridModel(this);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setModel(m_model);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->horizontalHeader()->setSectionsClickable(true);
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    txtEdit1 = new QLineEdit(MSFlexGrid1->viewport());
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit1->hide();

    crearFiltros();
    crearComandos();
    crearEstado();
    crearSelector();
    conectarGrilla();

    // Initialize: each step on its own, a failure passed over.
    m_query.page = 1;
    m_query.chosenFields.clear();
    CboRegistros->setEditText(QString());
    MsFlexGrid = MSFlexGrid1;
    TxtEdit = txtEdit1;
    setEnabled(false);
    CargarCombo();
    ConfigurarFlexGridModern();
    initProperties();

    // The control sees every key before its inner controls do.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(twips::toPixels(9000), twips::toPixels(5000));
}

KqDbGridA::~KqDbGridA() = default;

void KqDbGridA::crearFiltros()
{
    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    // Set before the children are made: each is polished once, with the sheet.
    FrmFiltros->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 2px; } "
                                             "QToolBar { padding: 0px; border: none; }"));
    auto *fila = new QHBoxLayout(FrmFiltros);
    fila->setContentsMargins(3, 3, 3, 3);

    CboFiltroCampo = new QComboBox(FrmFiltros);
    CboFiltroCampo->setObjectName(QStringLiteral("CboFiltroCampo"));
    CboFiltroCampo->setFixedWidth(130);
    CboFiltroCampo->addItem(QStringLiteral("Todos"));
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setFixedWidth(170);

    Toolbar1 = new QToolBar(FrmFiltros);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuBuscar = new QMenu(Toolbar1);
    menuBuscar->addAction(QStringLiteral("  Buscar en Página Actual"))
        ->setObjectName(QStringLiteral("ActualPage"));
    menuBuscar->addAction(QStringLiteral("  Buscar en todas las Páginas"))
        ->setObjectName(QStringLiteral("AllPage"));
    const struct { const char *caption, *key, *tip; } botones[] = {
        {"Buscar", "BUSCAR", "Buscar"},
        {"F9-Act", "ACTUALIZAR", "Actualizar [F9]"},
        {"Col", "AJUSTACOL", "Ajustar Columnas"},
        {"Excel", "Excel", "Exportar a Excel"},
        {"V. Prev.", "ViSTAPREVIA", ""},
    };
    for (const auto &b : botones) {
        QAction *a = Toolbar1->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString clave = a->objectName();
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1Click(clave); });
    }
    auto *buscar = qobject_cast<QToolButton *>(
        Toolbar1->widgetForAction(Toolbar1->actions().constFirst()));
    buscar->setMenu(menuBuscar);
    buscar->setPopupMode(QToolButton::MenuButtonPopup);
    for (int i = 0; i < 2; ++i) {
        connect(menuBuscar->actions().at(i), &QAction::triggered, this,
                [this, i] { clicMenu(menuBuscar, i + 1, m_query.scope); });
    }

    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setObjectName(QStringLiteral("CboRegistros"));
    CboRegistros->setEditable(true);
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    CboRegistros->setToolTip(QStringLiteral("Registros por pagina"));
    CboRegistros->addItems({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "100",
                            "500", "1000", "2000"});
    CboRegistros->setMinimumWidth(64);

    LblAccion = new WholeLabel(QStringLiteral("Seleccione y elija una accion"), FrmFiltros);
    LblAccion->setObjectName(QStringLiteral("LblAccion"));
    // The label takes the room the other controls leave, beside the action box: on a narrow
    // window it gives way first, before a toolbar folds a button behind its overflow button
    // (and it draws only when its words fit whole; they stay on the action box's tooltip).
    LblAccion->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LblAccion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbAccion = new QComboBox(FrmFiltros);
    cmbAccion->setObjectName(QStringLiteral("cmbAccion"));
    cmbAccion->setToolTip(LblAccion->text());
    cmbAccion->setFixedWidth(150);

    Toolbar3 = new QToolBar(FrmFiltros);
    Toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    Toolbar3->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int i = 0; i < 7; ++i) {
        QAction *a = Toolbar3->addAction(QString::fromLatin1(TitulosHost[i]));
        a->setObjectName(QString::fromLatin1(ClavesHost[i]));
        a->setToolTip(QString::fromLatin1(AyudasHost[i]));
        connect(a, &QAction::triggered, this, [this, a] { Toolbar3Clicked(a); });
        m_botonesHost.append(a);
    }

    fila->addWidget(CboFiltroCampo);
    fila->addWidget(txtBuscar);
    fila->addWidget(Toolbar1);
    fila->addWidget(CboRegistros);
    fila->addWidget(LblAccion, 1);
    fila->addWidget(cmbAccion);
    fila->addWidget(Toolbar3);
    fila->setSpacing(4);
}

void KqDbGridA::crearComandos()
{
    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    auto *fila = new QHBoxLayout(FrmComandos);
    fila->setContentsMargins(3, 2, 3, 2);
    // The symbol font's "3" and "4" are the left and right triangles.
    btnPrimero = boton(FrmComandos, "cmdPrimero", QStringLiteral("\u25C0"),
                       QStringLiteral("Primer Página"));
    btnAnterior = boton(FrmComandos, "cmdAnterior", QStringLiteral("\u25C0"),
                        QStringLiteral("Página Anterior"));
    btnSiguiente = boton(FrmComandos, "cmdSiguiente", QStringLiteral("\u25B6"),
                         QStringLiteral("Página Siguiente"));
    btnUltimo = boton(FrmComandos, "cmdUltimo", QStringLiteral("\u25B6"),
                      QStringLiteral("Última Página"));
    for (QPushButton *b : {btnPrimero, btnAnterior, btnSiguiente, btnUltimo})
        b->setFixedWidth(28);
    lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setObjectName(QStringLiteral("cboPagSelect"));
    cboPagSelect->setMinimumWidth(60);
    lblPaginas = new QLabel(QStringLiteral("Página 1 de 2"), FrmComandos);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    cmdColumnas = boton(FrmComandos, "cmdColumnas", QStringLiteral("Columnas"));

    Toolbar2 = new QToolBar(FrmComandos);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    menuOrden = new QMenu(Toolbar2);
    menuOrden->addAction(QStringLiteral("  Ordemaniento Individual"))
        ->setObjectName(QStringLiteral("ActualPage"));
    menuOrden->addAction(QStringLiteral("  Ordenamiento Múltiple"))
        ->setObjectName(QStringLiteral("AllPage"));
    QAction *orden = Toolbar2->addAction(orderpictures::options(), QString());
    orden->setObjectName(QStringLiteral("Orden"));
    orden->setToolTip(QStringLiteral("Opciones de Ordenamiento"));
    auto *ordenBoton = qobject_cast<QToolButton *>(Toolbar2->widgetForAction(orden));
    ordenBoton->setMenu(menuOrden);
    ordenBoton->setPopupMode(QToolButton::InstantPopup);
    for (int i = 0; i < 2; ++i) {
        connect(menuOrden->actions().at(i), &QAction::triggered, this,
                [this, i] { clicMenu(menuOrden, i + 1, m_Order); });
    }
    ImgOrdenN = imagen(FrmComandos, "ImgOrdenN", orderpictures::natural(),
                       QStringLiteral("Orden Natural"));
    ImgOrdenAsc = imagen(FrmComandos, "ImgOrdenAsc", orderpictures::ascending(),
                         QStringLiteral("Orden Ascendente"));
    ImgOrdenDesc = imagen(FrmComandos, "ImgOrdenDesc", orderpictures::descending(),
                          QStringLiteral("Orden Descendente"));
    LblTotalReg = new QLabel(QStringLiteral("Total Reg: "), FrmComandos);
    LblTotalReg->setObjectName(QStringLiteral("LblTotalReg"));

    for (QWidget *w : std::initializer_list<QWidget *>{btnPrimero, btnAnterior, btnSiguiente,
                                                       btnUltimo, lblPagSelect, cboPagSelect,
                                                       lblPaginas, cmdColumnas, Toolbar2,
                                                       ImgOrdenN, ImgOrdenAsc, ImgOrdenDesc})
        fila->addWidget(w);
    fila->addStretch(1);
    fila->addWidget(LblTotalReg);
}

void KqDbGridA::crearEstado()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    panelEstado = new QLabel(StatusBar1);
    StatusBar1->addWidget(panelEstado, 1);
    Pbar = new QProgressBar(this);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    Pbar->setTextVisible(false);
    Pbar->resize(twips::toPixels(2400), twips::toPixels(210));
    CmdCancel = boton(this, "CmdCancel", QStringLiteral("Cancelar carga..."));
    CmdCancel->resize(twips::toPixels(1800), twips::toPixels(210));
    CmdCancel->hide();
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CancelarCarga = true; });
}

void KqDbGridA::crearSelector()
{
    FrmSelCol = new QFrame(this);
    FrmSelCol->setObjectName(QStringLiteral("FrmSelCol"));
    FrmSelCol->setFrameShape(QFrame::Box);
    FrmSelCol->setAutoFillBackground(true);
    auto *columna = new QVBoxLayout(FrmSelCol);
    auto *titulo = new QLabel(QStringLiteral("Seleccionar Columnas"), FrmSelCol);
    titulo->setObjectName(QStringLiteral("LblSelCol"));
    auto *lista = new QHBoxLayout;
    LstCampos = new QListWidget(FrmSelCol);
    LstCampos->setObjectName(QStringLiteral("LstCampos"));
    auto *flechas = new QVBoxLayout;
    auto *subir = imagen(FrmSelCol, "ImgSubir", ImgOrdenAsc->icon(), QString());
    auto *bajar = imagen(FrmSelCol, "ImgBajar", ImgOrdenDesc->icon(), QString());
    for (QToolButton *flecha : {subir, bajar}) {
        // Holding an arrow down repeats the move.
        flecha->setAutoRepeat(true);
        flecha->setAutoRepeatDelay(100);
        flecha->setAutoRepeatInterval(100);
    }
    connect(subir, &QToolButton::clicked, this, [this] { moverEntrada(-1); });
    connect(bajar, &QToolButton::clicked, this, [this] { moverEntrada(1); });
    flechas->addWidget(subir);
    flechas->addWidget(bajar);
    flechas->addStretch(1);
    lista->addWidget(LstCampos, 1);
    lista->addLayout(flechas);
    auto *botones = new QHBoxLayout;
    auto *todos = boton(FrmSelCol, "cmdTodos", QStringLiteral("&Todas"));
    auto *aplicar = boton(FrmSelCol, "cmdAplicar", QStringLiteral("&Aplicar Seleccón"));
    auto *cancelar = boton(FrmSelCol, "CmdCancelarSel", QStringLiteral("&Cancelar"));
    connect(todos, &QPushButton::clicked, this, [this] { cmdTodos_Click(); });
    connect(aplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(cancelar, &QPushButton::clicked, FrmSelCol, &QWidget::hide);
    botones->addWidget(todos);
    botones->addWidget(aplicar);
    botones->addWidget(cancelar);
    columna->addWidget(titulo);
    columna->addLayout(lista, 1);
    columna->addLayout(botones);
    FrmSelCol->resize(twips::toPixels(5400), twips::toPixels(4200));
    FrmSelCol->hide();
}

void KqDbGridA::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int ancho = width();
    const int alto = height();
    const int filtros = twips::toPixels(AltoFiltros);
    const int comandos = twips::toPixels(AltoComandos);
    const int estado = twips::toPixels(AltoEstado);
    FrmFiltros->setGeometry(0, 0, ancho, filtros);
    StatusBar1->setGeometry(0, alto - estado, ancho, estado);
    const int gridAlto = alto - (filtros + comandos + estado);
    const int gridAncho = ancho - twips::toPixels(100);
    // A step whose size comes out negative leaves its control as it was.
    if (gridAlto >= 0 && gridAncho >= 0)
        MSFlexGrid1->setGeometry(twips::toPixels(IzquierdaGrilla), filtros, gridAncho, gridAlto);
    FrmComandos->setGeometry(MSFlexGrid1->x(), MSFlexGrid1->geometry().bottom() + 1
                                                   + twips::toPixels(50),
                             MSFlexGrid1->width(), comandos);
    Pbar->move(ancho - Pbar->width() - twips::toPixels(100),
               StatusBar1->y() + twips::toPixels(60));
    CmdCancel->move(Pbar->x() - (Pbar->width() + twips::toPixels(100)), Pbar->y());
    FrmSelCol->move(qMax(0, (ancho - FrmSelCol->width()) / 2),
                    qMax(0, (alto - FrmSelCol->height()) / 2));
}

// ---- Look ------------------------------------------------------------------------------------

void KqDbGridA::ConfigurarFlexGridModern()
{
    QFont fuente(QStringLiteral("Segoe UI"), 9);
    MSFlexGrid1->setFont(fuente);
    MSFlexGrid1->setFrameShape(QFrame::NoFrame);
    MSFlexGrid1->setShowGrid(true);
    m_model->setBackColor(QColor(250, 250, 250));
    m_model->setFixedBackColor(QColor(230, 230, 230));
    static const QString hoja = QStringLiteral(
        "QTableView { gridline-color: rgb(220,220,220); background: rgb(250,250,250);"
        " selection-background-color: rgb(200,220,255); selection-color: black; }"
        "QHeaderView::section { background: rgb(230,230,230); color: black;"
        " border: 0px; border-right: 1px solid rgb(180,180,180);"
        " border-bottom: 1px solid rgb(180,180,180); padding: 2px; }");
    // Setting a sheet polishes the grid and its parts again even when it is the same one.
    if (MSFlexGrid1->styleSheet() != hoja)
        MSFlexGrid1->setStyleSheet(hoja);
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    MSFlexGrid1->setFocusPolicy(Qt::StrongFocus);
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(twips::toPixels(300));
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(twips::toPixels(300));
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
}

int KqDbGridA::anchoTexto(const QString &text) const
{
    return twips::fromPixels(QFontMetrics(font()).horizontalAdvance(text));
}

void KqDbGridA::MarcarFila(int Fila)
{
    for (int c = 1; c < m_model->Cols(); ++c)
        m_model->setCellBackColor(Fila, c, QColor(192, 192, 192));
}

void KqDbGridA::DesmarcarFila(int Fila)
{
    for (int c = 1; c < m_model->Cols(); ++c)
        pasoSilencioso([&] { m_model->setCellBackColor(Fila, c, QColor(255, 255, 255)); });
}

// ---- The inner grid's current cell and widths ----------------------------------------------

int KqDbGridA::Row() const
{
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int KqDbGridA::Col() const
{
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() ? i.column() : 0;
}

void KqDbGridA::setRowCol(int row, int col)
{
    // The header row cannot be current in the view: its column is.
    const int fila = qMax(row, 1) - 1;
    if (fila < m_model->rowCount() && col < m_model->columnCount())
        MSFlexGrid1->setCurrentIndex(m_model->index(fila, col));
}

void KqDbGridA::moverCelda(int row, int col)
{
    const QScopedValueRollback<bool> propia(m_celdaPropia, true);
    setRowCol(row, col);
}

int KqDbGridA::ColWidth(int col) const
{
    if (col < 0 || col >= m_model->Cols())
        throw std::out_of_range("column");
    if (MSFlexGrid1->isColumnHidden(col))
        return 0;
    return twips::fromPixels(MSFlexGrid1->columnWidth(col));
}

void KqDbGridA::setColWidth(int col, int twipsAncho)
{
    if (col < 0 || col >= m_model->Cols())
        throw std::out_of_range("column");
    MSFlexGrid1->setColumnHidden(col, twipsAncho <= 0);
    if (twipsAncho > 0)
        MSFlexGrid1->setColumnWidth(col, qMax(1, twips::toPixels(twipsAncho)));
}

DB_Dll &KqDbGridA::baseDatos() const
{
    return m_db ? *m_db : gDB_Dll();
}

// ---- Lookups -----------------------------------------------------------------------------------

QString KqDbGridA::EquiCampo(const QString &Campo, bool Equivalencia) const
{
    return ::EquiCampo(m_query.aliases, Campo, Equivalencia);
}

int KqDbGridA::queCol(const QString &Nombre) const
{
    for (int c = 1; c < m_model->Cols(); ++c) {
        if (m_model->TextMatrix(0, c).trimmed().compare(Nombre, Qt::CaseInsensitive) == 0)
            return c;
    }
    return 0;
}

void KqDbGridA::Inicializa()
{
    m_model->Clear();
    setEnabled(false);
    txtEdit1->clear();
    txtEdit1->hide();
    m_OrdenSent = 3;
}

// ---- Properties and design data ------------------------------------------------------------

void KqDbGridA::marcarCambio(const QString &name)
{
    Q_EMIT propertyChanged(name);
}

void KqDbGridA::initProperties()
{
    m_query.base.clear();
    m_query.key = QStringLiteral("ID");
    m_query.scope = 2;
    m_Order = 1;
    m_AlignCommandBar = 2;
    m_AlignFilterBar = 1;
    m_query.pageSize = 4000;
    m_FormatDate = 103;
    marcarMenu(menuBuscar, m_query.scope);
    marcarMenu(menuOrden, m_Order);
}

void KqDbGridA::readProperties(const PropertyBag &bag)
{
    const auto paso = pasoSilencioso;
    paso([&] { m_query.base = bag.read(QStringLiteral("SQL"), QString()).toString(); });
    paso([&] { m_query.key = bag.read(QStringLiteral("PrimaryKey"), "ID").toString(); });
    paso([&] { setFind(bag.read(QStringLiteral("Find"), 2).toInt()); });
    paso([&] { setOrder(bag.read(QStringLiteral("Order"), 1).toInt()); });
    paso([&] { m_AlignCommandBar = bag.read(QStringLiteral("AlignCommandBar"), 2).toInt(); });
    paso([&] { m_AlignFilterBar = bag.read(QStringLiteral("AlignFilterBar"), 1).toInt(); });
    paso([&] { m_query.pageSize = bag.read(QStringLiteral("PageSize"), 5).toInt(); });
    paso([&] { m_AnchoColFijo = bag.read(QStringLiteral("AnchoColFijo"), true).toBool(); });
    paso([&] {
        m_query.chosenFields = bag.read(QStringLiteral("CamposSel"), QString()).toString();
    });
    paso([&] { m_query.fields = bag.read(QStringLiteral("Campos"), QString()).toString(); });
    paso([&] { m_OrdinalSel = bag.read(QStringLiteral("OrdinalSel"), QString()).toString(); });
    paso([&] {
        if (bag.contains(QStringLiteral("Columnas")))
            setColumnas(bag.read(QStringLiteral("Columnas")).toBool());
    });
    paso([&] { setOrderBy(bag.read(QStringLiteral("OrderBy"), QString()).toString()); });
    paso([&] { setOrdenSent(bag.read(QStringLiteral("OrdenSent"), 0).toInt()); });
    paso([&] { setFormatDate(bag.read(QStringLiteral("FormatDate"), 103).toInt()); });
    for (int i = 0; i < 6; ++i) {
        paso([&] {
            m_habilitados[i] = bag.read(QString::fromLatin1(ClavesStore[i]), true).toBool();
        });
    }
}

void KqDbGridA::writeProperties(PropertyBag &bag) const
{
    bag.write(QStringLiteral("SQL"), m_query.base);
    bag.write(QStringLiteral("PrimaryKey"), m_query.key);
    bag.write(QStringLiteral("Find"), m_query.scope, 2);
    bag.write(QStringLiteral("Order"), m_Order, 1);
    bag.write(QStringLiteral("AlignCommandBar"), m_AlignCommandBar, 2);
    bag.write(QStringLiteral("AlignFilterBar"), m_AlignFilterBar, 1);
    bag.write(QStringLiteral("PageSize"), int(m_query.pageSize));
    bag.write(QStringLiteral("AnchoColFijo"), m_AnchoColFijo);
    bag.write(QStringLiteral("CamposSel"), m_query.chosenFields);
    bag.write(QStringLiteral("Campos"), m_query.fields);
    bag.write(QStringLiteral("OrdinalSel"), m_OrdinalSel);
    bag.write(QStringLiteral("Columnas"), m_Columnas);
    bag.write(QStringLiteral("OcultarOrdenar"), m_OcultarOrdenar);
    bag.write(QStringLiteral("OrderBy"), m_query.order);
    bag.write(QStringLiteral("OrdenSent"), m_OrdenSent);
    bag.write(QStringLiteral("FormatDate"), m_FormatDate);
}

void KqDbGridA::setConString(const QString &value)
{
    if (!griddb::conectado(baseDatos()))
        griddb::conectar(baseDatos(), value);
    marcarCambio(QStringLiteral("ConString"));
}

void KqDbGridA::setSql(const QString &value)
{
    m_query.base = value + u' ';
    marcarCambio(QStringLiteral("SQL"));
}

void KqDbGridA::setPrimaryKey(const QString &value)
{
    m_query.key = value;
    marcarCambio(QStringLiteral("PrimaryKey"));
}

void KqDbGridA::setFind(int value)
{
    if (value != 1 && value != 2)
        throw std::out_of_range("Find");
    m_query.scope = value;
    marcarMenu(menuBuscar, value);
    marcarCambio(QStringLiteral("Find"));
}

void KqDbGridA::setOrder(int value)
{
    if (value != 1 && value != 2)
        throw std::out_of_range("Order");
    m_Order = value;
    marcarMenu(menuOrden, value);
    marcarCambio(QStringLiteral("Order"));
}

// The chosen item of a two-item menu carries "» " before its caption.
void KqDbGridA::marcarMenu(QMenu *menu, int elegido)
{
    static const QString Marca = QStringLiteral("» ");
    for (int i = 0; i < 2; ++i) {
        QAction *item = menu->actions().at(i);
        const QString limpio = item->text().trimmed().remove(Marca, Qt::CaseInsensitive);
        item->setText(i + 1 == elegido ? Marca + limpio : limpio);
    }
}

void KqDbGridA::clicMenu(QMenu *menu, int elegido, int &valor)
{
    static const QString Marca = QStringLiteral("» ");
    QAction *item = menu->actions().at(elegido - 1);
    if (item->text().contains(u'»'))
        return;
    item->setText(Marca + item->text().trimmed());
    QAction *otro = menu->actions().at(2 - elegido);
    otro->setText(QString(otro->text()).replace(Marca, QStringLiteral("  ")));
    valor = elegido;
}

#define KQ_STORED(Setter, field, Name)                                                         \
    void KqDbGridA::Setter(decltype(field) value)                                              \
    {                                                                                          \
        field = value;                                                                         \
        marcarCambio(QStringLiteral(Name));                                                    \
    }
KQ_STORED(setAlignCommandBar, m_AlignCommandBar, "AlignCommandBar")
KQ_STORED(setAlignFilterBar, m_AlignFilterBar, "AlignFilterBar")
KQ_STORED(setAnchoColFijo, m_AnchoColFijo, "AnchoColFijo")
KQ_STORED(setColumnas, m_Columnas, "Columnas")
KQ_STORED(setOcultarOrdenar, m_OcultarOrdenar, "OcultarOrdenar")
KQ_STORED(setOrdenSent, m_OrdenSent, "OrdenSent")
KQ_STORED(setFormatDate, m_FormatDate, "FormatDate")
#undef KQ_STORED

void KqDbGridA::setPageSize(int value)
{
    m_query.pageSize = value;
    marcarCambio(QStringLiteral("PageSize"));
}

void KqDbGridA::setCamposSel(const QString &value)
{
    m_query.chosenFields = value;
    marcarCambio(QStringLiteral("CamposSel"));
}

void KqDbGridA::setCampos(const QString &value)
{
    m_query.fields = value;
    marcarCambio(QStringLiteral("Campos"));
}

void KqDbGridA::setOrdinalSel(const QString &value)
{
    m_OrdinalSel = value;
    marcarCambio(QStringLiteral("OrdinalSel"));
}

void KqDbGridA::setOrderBy(const QString &value)
{
    m_query.order = value;
    marcarCambio(QStringLiteral("OrderBy"));
}

QVariant KqDbGridA::botonHost(int i)
{
    m_botonesHost.at(i)->setVisible(m_habilitados[i]);
    return m_habilitados[i];
}

void KqDbGridA::setBotonHost(int i, const QVariant &value)
{
    m_habilitados[i] = value.toBool();
    marcarCambio(QString::fromLatin1(PropiedadesHost[i]));
    m_botonesHost.at(i)->setVisible(m_habilitados[i]);
}
