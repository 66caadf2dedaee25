#include "maps/frmmapa.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/passover.h"
#include "errors/steps.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "forms/formlook.h"
#include "forms/panelstatusbar.h"
#include "platform/ui/dialogs.h"
#include "settings/config.h"
#include "startup/iniciaaplicacion.h"
#include "maps/frmmapa_seam.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

const char *const kColumnas[][2] = {
    {"Nombre", "30"},   {"Direccion", "50"}, {"C Postal", "10"}, {"Localidad", "30"},
    {"Provincia", "30"}, {"Pais", "30"},     {"Contacto", "30"}, {"Telefono", "20"},
    {"Observaciones", "30"}, {"Zona", "12"}, {"Codigo", "10"},  {"Sucursal", "6"},
    {"Marcador", "5"},  {"Orden", "5"},
};

QPointer<FrmMapa> &unica()
{
    static QPointer<FrmMapa> ventana;
    return ventana;
}

std::function<void()> &inicio()
{
    static std::function<void()> hook;
    return hook;
}

bool menor(const QTreeWidgetItem *a, const QTreeWidgetItem *b, int columna)
{
    return a->text(columna).compare(b->text(columna), Qt::CaseInsensitive) < 0;
}

QLineEdit *caja(QWidget *padre, const char *nombre, const QString &ayuda = QString())
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setToolTip(ayuda);
    return c;
}

QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

} // namespace

FrmMapa &FrmMapa::instancia()
{
    if (!unica()) {
        unica() = new FrmMapa;
        unica()->Form_Load();
    }
    return *unica();
}

bool FrmMapa::cargada()
{
    return !unica().isNull();
}

void FrmMapa::mapaDeCuentas(const QStringList &cuentas)
{
    // One renumbering at the end gives every row the number it would have had; nothing is
    // shown in between.
    for (const QString &cuenta : cuentas) {
        FrmMapa &mapa = instancia();
        mapa.numeraAlAgregar(false);
        mapa.AgregaCuenta(cuenta, QString(), QString(), QString(), QString(), QString(),
                          QString(), QString(), QString());
    }
    FrmMapa &mapa = instancia();
    mapa.numeraAlAgregar(true);
    mapa.show();
    mapa.raise();
    mapa.CmdGenera_Click();
}

void FrmMapa::numeraAlAgregar(bool numera)
{
    const bool antes = m_renumeraAlAgregar;
    m_renumeraAlAgregar = numera;
    if (numera && !antes && !noAsignaOrdinal)
        AsignarOrdinal();
}

void setInicioMapa(std::function<void()> hook)
{
    inicio() = std::move(hook);
}

FrmMapa::FrmMapa(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMapa"));
    setAttribute(Qt::WA_DeleteOnClose);
    construir();
}

void FrmMapa::construir()
{
    setWindowTitle(QStringLiteral("Mapas de direcciones"));
    const QString ayudaDireccion = QStringLiteral("Calle y numero, localidad, provincia");
    auto *rejilla = new QGridLayout(this);

    auto *ruta = new QGroupBox(QStringLiteral("Ruta"), this);
    auto *r = new QGridLayout(ruta);
    TxtOrigen = caja(ruta, "TxtOrigen", ayudaDireccion);
    TxtOrigen->setProperty("Tag", QStringLiteral("VT_CLIENTES"));
    TxtDestino = caja(ruta, "TxtDestino", ayudaDireccion);
    TxtDestino->setProperty("Tag", QStringLiteral("VT_CLIENTES"));
    ChkRecorrido = new QCheckBox(QStringLiteral("Incluir Distancia y Recorrido "), ruta);
    ChkRecorrido->setObjectName(QStringLiteral("ChkRecorrido"));
    ChkRecorrido->setChecked(true);
    CmdGeneraRuta = boton(ruta, "CmdGeneraRuta", QStringLiteral("Generar Ruta"));
    r->addWidget(new QLabel(QStringLiteral("Origen (Desde Donde)"), ruta), 0, 0);
    r->addWidget(TxtOrigen, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("Destino (Hasta Donde)"), ruta), 1, 0);
    r->addWidget(TxtDestino, 1, 1);
    r->addWidget(ChkRecorrido, 2, 0);
    r->addWidget(CmdGeneraRuta, 2, 1, Qt::AlignRight);

    auto *una = new QGroupBox(QStringLiteral("Buscar una direccion"), this);
    auto *u = new QGridLayout(una);
    TxtDireccion = caja(una, "TxtDireccion", ayudaDireccion);
    TxtDireccion->setProperty("Tag", QStringLiteral("VT_CLIENTES"));
    CmdGeneraUno = boton(una, "CmdGeneraUno", QStringLiteral("Generar Maoa"));
    u->addWidget(TxtDireccion, 0, 0);
    u->addWidget(CmdGeneraUno, 0, 1);

    auto *agregar = new QGroupBox(QStringLiteral("Direcciones del mapa"), this);
    auto *a = new QGridLayout(agregar);
    txtDetalle = caja(agregar, "txtDetalle", ayudaDireccion);
    txtDetalle->setProperty("Tag", QStringLiteral("VT_CLIENTES2"));
    TxtMensaje = caja(agregar, "TxtMensaje", QStringLiteral("Mensaje a Mostrar"));
    TxtMensaje->setProperty("Tag", QStringLiteral("VT_CLIENTES2"));
    CmbIcono = new QComboBox(agregar);
    CmbIcono->setObjectName(QStringLiteral("CmbIcono"));
    CmbIcono->setEditable(true);
    CmbIcono->addItems({QStringLiteral("Marcador"), QStringLiteral("Bien"),
                        QStringLiteral("Error"), QStringLiteral("Transito")});
    imgAgregar = boton(agregar, "imgAgregar", QString());
    imgAgregar->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    imgAgregar->setToolTip(QStringLiteral("Agregar"));
    CmdBuscar = boton(agregar, "CmdBuscar", QStringLiteral("[F5] Buscar Vinculari"));
    a->addWidget(new QLabel(QStringLiteral("Escriba la direccion buscada o pulse F5"), agregar),
                 0, 0, 1, 3);
    a->addWidget(txtDetalle, 1, 0);
    a->addWidget(CmdBuscar, 1, 1);
    a->addWidget(imgAgregar, 1, 2);
    a->addWidget(TxtMensaje, 2, 0);
    a->addWidget(CmbIcono, 2, 1, 1, 2);

    lvwDB = new QTreeWidget(this);
    lvwDB->setObjectName(QStringLiteral("lvwDB"));
    lvwDB->setRootIsDecorated(false);
    lvwDB->setUniformRowHeights(true);
    lvwDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwDB->header()->setSectionsClickable(true);
    lvwDB->header()->setSortIndicatorShown(false);

    auto *lado = new QVBoxLayout;
    cmdSubir = boton(this, "cmdSubir", QString());
    cmdSubir->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdBajar = boton(this, "cmdBajar", QString());
    cmdBajar->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    CmdQuita = boton(this, "CmdQuita", QStringLiteral("Borrar"));
    CmdLimpiar = boton(this, "CmdLimpiar", QStringLiteral("Quitar Todo"));
    lado->addWidget(cmdSubir);
    lado->addWidget(cmdBajar);
    lado->addWidget(CmdQuita);
    lado->addWidget(CmdLimpiar);
    lado->addStretch();

    auto *pie = new QHBoxLayout;
    CmdGenera = boton(this, "CmdGenera", QStringLiteral("Generar Marcadores"));
    CmdExcel = boton(this, "CmdExcel", QStringLiteral("Exportar a Excel"));
    CmdLeer = boton(this, "CmdLeer", QString());
    CmdLeer->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    CmdLeer->setToolTip(QStringLiteral("Importar de Excel"));
    cmdSalir = boton(this, "cmdSalir", QStringLiteral("[ESC] Salir"));
    cmdSalir->setShortcut(QKeySequence(Qt::Key_Escape));
    pie->addWidget(CmdGenera);
    pie->addWidget(CmdExcel);
    pie->addWidget(CmdLeer);
    pie->addStretch();
    pie->addWidget(cmdSalir);

    sbStatusBar = new PanelStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));

    rejilla->addWidget(ruta, 0, 0);
    rejilla->addWidget(una, 0, 1);
    rejilla->addWidget(agregar, 1, 0, 1, 2);
    rejilla->addWidget(lvwDB, 2, 0, 1, 2);
    rejilla->addLayout(lado, 2, 2);
    rejilla->addLayout(pie, 3, 0, 1, 3);
    rejilla->addWidget(sbStatusBar, 4, 0, 1, 3);
    rejilla->setRowStretch(2, 1);
    resize(1000, 700);

    for (QLineEdit *c : {TxtOrigen, TxtDestino, TxtDireccion, txtDetalle})
        c->installEventFilter(this);
    connect(txtDetalle, &QLineEdit::returnPressed, this, [this] { imgAgregar_Click(); });
    connect(imgAgregar, &QPushButton::clicked, this, [this] { imgAgregar_Click(); });
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdConsultar(); });
    connect(CmdGenera, &QPushButton::clicked, this, [this] { CmdGenera_Click(); });
    connect(CmdGeneraRuta, &QPushButton::clicked, this, [this] { CmdGeneraRuta_Click(); });
    connect(CmdGeneraUno, &QPushButton::clicked, this, [this] { CmdGeneraUno_Click(); });
    connect(CmdQuita, &QPushButton::clicked, this, [this] { CmdQuita_Click(); });
    connect(CmdLimpiar, &QPushButton::clicked, this, [this] { CmdLimpiar_Click(); });
    connect(cmdSubir, &QPushButton::clicked, this, [this] { cmdSubir_Click(); });
    connect(cmdBajar, &QPushButton::clicked, this, [this] { cmdBajar_Click(); });
    connect(CmdExcel, &QPushButton::clicked, this, [this] { CmdExcel_Click(); });
    connect(CmdLeer, &QPushButton::clicked, this, [this] { CmdLeer_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(lvwDB->header(), &QHeaderView::sectionClicked, this,
            [this](int columna) { ordenarPorColumna(columna); });
}

void FrmMapa::Form_Load()
{
    passingOver().run([] {
        if (inicio()) {
            inicio()();
        } else {
            QString cadena;
            IniciaAplicacion(false, QString(), cadena, ado::adUseClient);
        }
    });
    passingOver().run([&] { ArmaBarraEstado(*sbStatusBar, QString()); });
    passingOver().run([&] {
        const QScreen *pantalla = screen();
        const QSize tam = pantalla ? pantalla->size() : QSize(1024, 768);
        AltoPantalla = tam.height();
        AnchoPantalla = tam.width();
    });
    passingOver().run([&] {
        auto parte = [](const char *clave) { return Cfg(QString::fromLatin1(clave)).trimmed(); };
        TxtOrigen->setText(parte("CALLE") + u' ' + parte("numero") + u',' + parte("LOCALIDAD")
                           + u',' + parte("PROVINCIA"));
    });
    passingOver().run([&] { TxtDireccion->setText(TxtOrigen->text()); });
    passingOver().run([&] { InicializaListView(); });
}

void FrmMapa::closeEvent(QCloseEvent *event)
{
    passingOver().run([&] {
        if (!ArchivoMapa.isEmpty() && QFile::exists(ArchivoMapa))
            QFile::remove(ArchivoMapa);
    });
    // The next use loads a new window, even before this one is deleted.
    if (unica() == this)
        unica() = nullptr;
    event->accept();
}

bool FrmMapa::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        auto *c = qobject_cast<QLineEdit *>(objeto);
        if (c && c != txtDetalle)
            c->setSelection(0, int(c->text().trimmed().size()));
        if (c)
            ControlActivo = c;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmMapa::InicializaListView()
{
    lvwDB->clear();
    m_claves.clear();
    lvwDB->setColumnCount(0);
    QStringList titulos;
    for (const auto &c : kColumnas)
        titulos.append(QString::fromLatin1(c[0]));
    lvwDB->setColumnCount(int(titulos.size()));
    lvwDB->setHeaderLabels(titulos);
    const int x = QFontMetrics(lvwDB->font()).horizontalAdvance(u'X');
    for (int i = 0; i < int(titulos.size()); ++i)
        lvwDB->setColumnWidth(i, x * QString::fromLatin1(kColumnas[i][1]).toInt());
    ItemActual = nullptr;
}

int FrmMapa::IndexColLista(const QString &nombre) const
{
    const QTreeWidgetItem *h = lvwDB->headerItem();
    for (int i = 0; i < lvwDB->columnCount(); ++i) {
        if (h->text(i).trimmed() == nombre.trimmed())
            return i;
    }
    return 0;
}

QTreeWidgetItem *FrmMapa::nuevaFila(const QString &nombre)
{
    int n = lvwDB->topLevelItemCount() + 1;
    // A key still held by a row (after a removal) moves on to the next free one.
    QString clave = QStringLiteral("A%1").arg(n);
    while (m_claves.contains(clave))
        clave = QStringLiteral("A%1").arg(++n);
    m_claves.insert(clave);
    auto *item = new QTreeWidgetItem;
    item->setText(0, nombre);
    item->setData(0, Qt::UserRole, clave);
    // Placed by the sort when only its own text is set.
    int desde = 0;
    int hasta = lvwDB->topLevelItemCount();
    while (desde < hasta) {
        const int medio = (desde + hasta) / 2;
        if (menor(item, lvwDB->topLevelItem(medio), m_columnaOrden))
            hasta = medio;
        else
            desde = medio + 1;
    }
    lvwDB->insertTopLevelItem(desde, item);
    return item;
}

void FrmMapa::ordenar()
{
    QList<QTreeWidgetItem *> filas;
    QTreeWidgetItem *actual = lvwDB->currentItem();
    while (lvwDB->topLevelItemCount() > 0)
        filas.append(lvwDB->takeTopLevelItem(0));
    const int c = m_columnaOrden;
    std::stable_sort(filas.begin(), filas.end(),
                     [c](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
                         return menor(a, b, c);
                     });
    lvwDB->addTopLevelItems(filas);
    if (actual)
        lvwDB->setCurrentItem(actual);
}

void FrmMapa::AgregaCuenta(const QString &Cta, const QString &Suc, const QString &marcador,
                           const QString &Direccion, const QString &nombre,
                           const QString &CodPostal, const QString &Localidad,
                           const QString &Provincia, const QString &Pais)
{
    Steps s(QStringLiteral("AgregaCuenta"), Steps::RetryIgnore);
    const QString marca = marcador.isEmpty() ? QStringLiteral("Marcador") : marcador;
    auto escribe = [this](const char *columna, const QString &texto) {
        ItemActual->setText(IndexColLista(QString::fromLatin1(columna)), texto);
    };
    if (Cta.isEmpty()) {
        s.run([&] { ItemActual = nuevaFila(nombre); });
        s.run([&] {
            if (!ItemActual)
                return;
            escribe("Direccion", Direccion);
            escribe("C Postal", CodPostal);
            escribe("Localidad", Localidad);
            escribe("Provincia", Provincia);
            escribe("Pais", Pais);
            escribe("Marcador", marca);
        });
    } else {
        DB_Dll &db = gDB_Dll();
        ado::Recordset rs;
        s.run([&] {
            db.AbrirRecordset(QStringLiteral("Select * from VT_PARA_MAPAS with(nolock) where "
                                             "codigo = ")
                                  + DB_Dll::textLiteral(Cta) + QStringLiteral(" and Sucursal = ")
                                  + DB_Dll::textLiteral(Suc),
                              rs);
        });
        s.run([&] {
            if (rs.state() != ado::adStateOpen || rs.eof())
                return;
            const VornUtil &u = gUtil();
            auto campo = [&](const char *nombreCampo) {
                return u.TextoDeCampo(rs.field(QString::fromLatin1(nombreCampo))).trimmed();
            };
            ItemActual = nuevaFila(u.TextoDeCampo(rs.field(QStringLiteral("RazonSocial"))));
            escribe("Direccion", campo("Calle") + u' ' + campo("Numero"));
            escribe("C Postal", campo("CodPostal"));
            escribe("Localidad", campo("Localidad"));
            escribe("Provincia", campo("Provincia"));
            escribe("Pais", campo("Pais"));
            escribe("Contacto", campo("Contacto"));
            escribe("Telefono", campo("Telefono"));
            escribe("Observaciones", campo("Observaciones"));
            escribe("Zona", campo("Zona"));
            escribe("Codigo", campo("Codigo"));
            escribe("Sucursal", campo("Sucursal"));
            escribe("Marcador", marca);
        });
        db.CierraRecordset(rs);
    }
    ItemActual = nullptr;
    if (!noAsignaOrdinal && m_renumeraAlAgregar)
        s.run([&] { AsignarOrdinal(); });
}

void FrmMapa::AsignarOrdinal()
{
    Steps s(std::nullopt, Steps::RetryIgnore);
    s.run([&] {
        const int n = lvwDB->topLevelItemCount();
        const int orden = IndexColLista(QStringLiteral("Orden"));
        const int marcador = IndexColLista(QStringLiteral("Marcador"));
        const VornUtil &u = gUtil();
        for (int i = 1; i <= n; ++i) {
            QTreeWidgetItem *fila = lvwDB->topLevelItem(i - 1);
            // Right-aligned so that the texts sort as the numbers they carry.
            fila->setText(orden, u.AlineaDerecha(QString::number(i), 4));
            fila->setText(marcador, QString::number(i));
        }
    });
}

void FrmMapa::ordenarPorColumna(int columna)
{
    m_columnaOrden = columna;
    ordenar();
    if (!noAsignaOrdinal)
        AsignarOrdinal();
}

int FrmMapa::filaSeleccionada() const
{
    QTreeWidgetItem *actual = lvwDB->currentItem();
    if (!actual || !actual->isSelected())
        return 0;
    return lvwDB->indexOfTopLevelItem(actual) + 1;
}

void FrmMapa::seleccionaFila(int fila)
{
    if (QTreeWidgetItem *item = lvwDB->topLevelItem(fila - 1)) {
        lvwDB->setCurrentItem(item);
        item->setSelected(true);
    }
}

void FrmMapa::MueveItem(int tecla)
{
    const int i = filaSeleccionada();
    const int n = lvwDB->topLevelItemCount();
    const int orden = IndexColLista(QStringLiteral("Orden"));
    auto intercambia = [&](int a, int b) {
        QTreeWidgetItem *x = lvwDB->topLevelItem(a - 1);
        QTreeWidgetItem *y = lvwDB->topLevelItem(b - 1);
        const QString t = x->text(orden);
        x->setText(orden, y->text(orden));
        y->setText(orden, t);
    };
    if (tecla == 38 && i > 1) {
        intercambia(i - 1, i);
    } else if (tecla == 40 && i >= 1 && i < n) {
        intercambia(i, i + 1);
        m_columnaOrden = orden;
        ordenar();
        seleccionaFila(i);
    }
}

void FrmMapa::cmdSubir_Click()
{
    const int i = filaSeleccionada();
    if (i <= 1)
        return;
    passingOver().run([&] { MueveItem(38); });
    passingOver().run([&] { lvwDB->setFocus(); });
    passingOver().run([&] {
        m_columnaOrden = IndexColLista(QStringLiteral("Orden"));
        ordenar();
    });
    passingOver().run([&] { seleccionaFila(i - 1); });
}

void FrmMapa::cmdBajar_Click()
{
    const int i = filaSeleccionada();
    if (i < 1 || i >= lvwDB->topLevelItemCount())
        return;
    passingOver().run([&] { MueveItem(40); });
    passingOver().run([&] { lvwDB->setFocus(); });
    passingOver().run([&] {
        m_columnaOrden = IndexColLista(QStringLiteral("Orden"));
        ordenar();
    });
    passingOver().run([&] { seleccionaFila(i + 1); });
}

void FrmMapa::CmdQuita_Click()
{
    if (lvwDB->topLevelItemCount() == 0)
        return;
    const int i = filaSeleccionada();
    if (i < 1 || lvwDB->topLevelItem(i - 1)->text(0).trimmed().isEmpty())
        return;
    passingOver().run([&] {
        QTreeWidgetItem *fila = lvwDB->takeTopLevelItem(i - 1);
        m_claves.remove(fila->data(0, Qt::UserRole).toString());
        delete fila;
    });
    if (!noAsignaOrdinal)
        passingOver().run([&] { AsignarOrdinal(); });
}

void FrmMapa::CmdLimpiar_Click()
{
    if (ui::msgBox(QStringLiteral("Esta seguro de quitar todas las direcciones cargadas en "
                                  "pantalla ?"),
                   ui::YesNo | ui::Question, QStringLiteral("Atencion"))
        == ui::AnswerYes)
        InicializaListView();
}

void FrmMapa::imgAgregar_Click()
{
    AgregaCuenta(QString(), QString(), CmbIcono->currentText().trimmed(),
                 txtDetalle->text().trimmed(), TxtMensaje->text().trimmed(), QString(), QString(),
                 QString(), QString());
}
