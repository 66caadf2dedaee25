#include "products/articles/frmartalta.h"

#include "controls/codesearch/rt_busquedacodigo.h"
#include "controls/commandbar/utilkep.h"
#include "database/session.h"
#include "forms/formlayout.h"
#include "platform/shell/opener.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "platform/ui/twips.h"
#include "products/articles/articulosajustes.h"
#include "products/articles/elcodigo.h"
#include "products/articles/grabaini.h"
#include "products/articles/nombreseguro.h"
#include "sharedwindows/rt_imgthumbs.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "settings/globals.h"
#include "settings/vornini.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr int kF2 = 113;
constexpr int kEsc = 27;
constexpr int kF5 = 116;
constexpr int kF7 = 118;
constexpr int kEnter = 13;

const char *const IniLimpiar = "Zq418mt.INI";

int px(int twips)
{
    return twips::toPixels(twips);
}

// By index, as the family's form numbers them.
const fieldtable::Row cajas[] = {
    {.field = "IdArticulo", .tag = "v_ma_articulos", .maxLength = 25},
    {.field = "Descripcion", .maxLength = 150},
    {.field = "Precio"},
    {.field = "IdUnidad", .tag = "V_ta_unidad", .maxLength = 4},
    {.field = "IdRubro", .tag = "v_ta_rubros", .maxLength = 4},
    {.field = "IdTipo", .tag = "v_ta_tipoArticulo", .maxLength = 4},
    {.field = "IdFamilia", .tag = "v_ta_familias", .maxLength = 4},
    {.field = "Costo"},
    {.field = "Codigo", .tag = "V_MA_ARTICULOS", .maxLength = 25},
    {.field = "TasaIVA"},
    {.field = "Utl_P1"},
    {.field = "CodigoArtProveedor", .tag = " ", .maxLength = 25},
    {.field = "CuentaProveedor", .tag = "vt_proveedores", .maxLength = 15},
    {.field = "RutaImagen", .tag = " ", .maxLength = 150},
};

QLabel *rotulo(QWidget *padre, const QString &texto, const QRect &r, const char *nombre = nullptr)
{
    auto *l = new QLabel(texto, padre);
    if (nombre)
        l->setObjectName(QLatin1String(nombre));
    l->setGeometry(r);
    return l;
}

bool esTecla(int k)
{
    return k == kF2 || k == kEsc || k == kF5 || k == kF7;
}

} // namespace

FrmArtAlta::FrmArtAlta(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmArtAlta"));
    setWindowTitle(QStringLiteral("Articulos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(px(11115), px(9390));
    crearControles();
}

FrmArtAlta::~FrmArtAlta() = default;

void FrmArtAlta::crearControles()
{
    UtilKep1 = new UtilKep(this);
    UtilKep1->setObjectName(QStringLiteral("UtilKep1"));
    UtilKep1->setGeometry(0, 0, px(8415), px(855));
    UtilKep1->setProperty("ItemHeight", 600.0f);
    UtilKep1->setProperty("IconPx", 42);
    UtilKep1->setProperty("NormalBackColor", 0x2A2A2A);
    UtilKep1->setProperty("ActiveBackColor", 0x3B3B3B);
    UtilKep1->setProperty("ActiveBarColor", 0xCCCCCC);
    connect(UtilKep1, &UtilKep::click, this, [this](const QString &k) { UtilKep1_click(k); });

    lblMensaje = rotulo(this, QStringLiteral("..."), {px(8460), px(150), px(2600), px(495)},
                        "lblMensaje");
    lblMensaje->setWordWrap(true);
    Label1 = rotulo(this, QStringLiteral("Articulo inexistente...! - Opcion Alta Directa por "
                                         "Codigo de Barra"),
                    {px(120), px(900), px(8175), px(375)}, "Label1");
    Label1->setStyleSheet(QStringLiteral("background:#414141; color:white; font:bold 12pt "
                                         "'Calibri';"));
    rotulo(this, QStringLiteral("Pulse ESC para cerrar esta pantalla. "),
           {px(120), px(1290), px(8175), px(255)}, "Label3");

    auto *marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("FramAlta"));
    marco->setGeometry(px(120), px(1560), px(8055), px(5415));
    crearFrame(marco);

    PicLogo = rotulo(this, QString(), {px(8280), px(900), px(2775), px(2535)}, "PicLogo");
    PicLogo->setFrameShape(QFrame::Box);
    PicLogo->setAlignment(Qt::AlignCenter);
    PicLogo->setFocusPolicy(Qt::TabFocus);
    struct Boton { const char *nombre; const char *texto; void (FrmArtAlta::*accion)(); };
    const Boton botones[] = {{"cmdPegar", "PEGAR", &FrmArtAlta::cmdPegar_Click},
                             {"CmdBuscar1", "Buscar", &FrmArtAlta::CmdBuscar1_Click},
                             {"CmdGoogle", "Google", &FrmArtAlta::CmdGoogle_Click},
                             {"CmdQuitar1", "Quitar", &FrmArtAlta::CmdQuitar1_Click}};
    QList<QWidget *> orden;
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QLatin1String(botones[i].texto), this);
        b->setObjectName(QLatin1String(botones[i].nombre));
        b->setGeometry(px(8280 + i * 695), px(3480), px(680), px(375));
        connect(b, &QPushButton::clicked, this, botones[i].accion);
        orden << b;
    }
    const auto opcion = [this](const char *nombre, const char *texto, int fila) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QLatin1String(nombre));
        c->setGeometry(px(8280), px(3960 + fila * 330), px(2775), px(315));
        return c;
    };
    ChkBaseMaestra = opcion("ChkBaseMaestra", "Buscar en Base Maestra", 0);
    ChkBuscarImagen = opcion("ChkBuscarImagen", "Descargar imagen ", 1);
    ChkOrdenDP = opcion("ChkOrdenDP", "Descripcion y precio", 2);
    ChkControlPrecios = opcion("ChkControlPrecios", "Modo control de precio. ", 3);
    ChkControlPrecios->setToolTip(QStringLiteral("solo pide codigo de barra"));
    ChkLimpiar = opcion("ChkLimpiar", "&Mantener valores al grabar", 4);
    for (QCheckBox *c : {ChkBaseMaestra, ChkBuscarImagen, ChkOrdenDP, ChkControlPrecios})
        connect(c, &QCheckBox::stateChanged, this, [this, c] { guardaOpcion(c); });
    connect(ChkLimpiar, &QCheckBox::stateChanged, this, [this] {
        GrabaIni(QLatin1String(IniLimpiar),
                 gClaveSesion + QStringLiteral("LimpiarPantallaDeArticulos"),
                 QStringLiteral("Valor"), ChkLimpiar->isChecked() ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
    });

    auto *titulo = rotulo(this, QStringLiteral("PRECIOS DE REFERENCIA"),
                          {px(120), px(7050), px(10935), px(255)}, "Label5");
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("background:black; color:white;"));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(px(120), px(7320), px(10935), px(1695));
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHeaderLabels({QStringLiteral("Comencio"), QStringLiteral("Fecha"),
                                QStringLiteral("Precio"), QStringLiteral("Cantidad Disponible"),
                                QStringLiteral("Disponible"), QStringLiteral(" URL")});
    const int anchos[] = {3000, 1440, 1440, 1440, 1440, 2500};
    for (int i = 0; i < 6; ++i)
        ListView1->setColumnWidth(i, px(anchos[i]));
    ListView1->setIconSize(QSize(16, 16));
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    rotulo(this, QStringLiteral("<Haga doble click en un item para abrir la oferta>"),
           {px(120), px(9030), px(10935), px(255)}, "Label4_2");

    // Tab order: the data boxes, then the buttons and options, as the family's form has it.
    const int cajasOrden[] = {8, 1, 9, 7, 10, 2, 3};
    QList<QWidget *> tab;
    for (int i : cajasOrden)
        tab << txtfields[i];
    tab << TxtDesc[2] << txtfields[4] << TxtDesc[0] << txtfields[5] << TxtDesc[1]
        << txtfields[12] << txtfields[11] << CmdMaestro << txtfields[0] << ChkFields[0];
    tab << orden << ChkBaseMaestra << ChkBuscarImagen << ChkOrdenDP << ChkControlPrecios
        << ChkFields[1] << ChkLimpiar << PicLogo << ListView1 << UtilKep1;
    for (int i = 1; i < tab.size(); ++i)
        setTabOrder(tab[i - 1], tab[i]);

    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FrmArtAlta::crearFrame(QGroupBox *marco)
{
    auto *ayuda = rotulo(marco, QStringLiteral(
        "Puede obtener los datos desde la base de codigos de barra (F7) o completar los datos y "
        "pulsar F2 para dar de alta el producto desde esta misma pantalla. El Rubro unidad y "
        "Marca pueden ser cambiados."), {px(120), px(150), px(7800), px(600)}, "Label2");
    ayuda->setWordWrap(true);
    for (int i = 0; i < 14; ++i) {
        auto *t = new QLineEdit(i == 13 ? static_cast<QWidget *>(this) : marco);
        t->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        t->setProperty("Index", i);
        fieldtable::bind(t, cajas[i]);
        txtfields << t;
        m_pendiente << false;
    }
    txtfields[11]->setToolTip(QStringLiteral("Este es el codigo de articulo que utiliza el "
                                             "proveedor"));
    txtfields[13]->setToolTip(txtfields[11]->toolTip());
    txtfields[13]->hide();
    const char *descCampos[] = {"IdRubro", "idTipo", "IdUnidad", "idFamilia"};
    const char *descAyudas[] = {"Ingrese la descripcion del rubro",
                                "Ingrese la descripcion de la Marca",
                                "Ingrese la descripcion de la Unidad de Medida", ""};
    for (int i = 0; i < 4; ++i) {
        auto *d = new QLineEdit(marco);
        d->setObjectName(QStringLiteral("TxtDesc_%1").arg(i));
        d->setProperty("Index", i);
        fieldtable::setField(d, QLatin1String(descCampos[i]));
        fieldtable::setTag(d, QStringLiteral("Descripcion"));
        d->setToolTip(QLatin1String(descAyudas[i]));
        TxtDesc << d;
    }
    const char *lblCampos[] = {"IdRubro", "idTipo", "IdUnidad", "idFamilia", "CuentaProveedor"};
    const char *lblTags[] = {"Descripcion", "Descripcion", "descripcion", "Descripcion",
                             "RazonSocial"};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QStringLiteral("..."), marco);
        l->setObjectName(QStringLiteral("lblDesc_%1").arg(i));
        fieldtable::setField(l, QLatin1String(lblCampos[i]));
        fieldtable::setTag(l, QLatin1String(lblTags[i]));
        l->setHidden(i < 4);
        l->setEnabled(i != 3 && i != 4);
        lblDesc << l;
    }
    for (const char *texto : {"Exento de IVA", "Producto para Balanza"}) {
        auto *c = new QCheckBox(QLatin1String(texto), marco);
        c->setObjectName(QStringLiteral("ChkFields_%1").arg(ChkFields.size()));
        fieldtable::setField(c, ChkFields.isEmpty() ? QStringLiteral("Exento")
                                                    : QStringLiteral("Pesable"));
        ChkFields << c;
    }

    const int x = px(1920);
    int y = px(800);
    const int h = px(315);
    const int paso = px(375);
    const auto fila = [&](const QString &texto, const char *nombre) {
        rotulo(marco, texto, {px(120), y, x - px(150), h}, nombre);
    };
    Label9 = rotulo(marco, QStringLiteral("Codigo de Barras"), {px(120), y, x - px(150), h},
                    "Label9");
    txtfields[8]->setGeometry(x, y, px(2600), h);
    CmdMaestro = new QPushButton(QStringLiteral("[F7] Obtener de Base Maestra"), marco);
    CmdMaestro->setObjectName(QStringLiteral("CmdMaestro"));
    CmdMaestro->setGeometry(x + px(2700), y - px(15), px(2900), h + px(30));
    connect(CmdMaestro, &QPushButton::clicked, this, [this] { CmdMaestro_Click(); });
    y += paso;
    fila(QStringLiteral("Descripción"), "Label10");
    txtfields[1]->setGeometry(x, y, px(5900), px(420));
    QFont negrita(QStringLiteral("Arial"));
    negrita.setBold(true);
    txtfields[1]->setFont(negrita);
    y += px(480);
    fila(QStringLiteral("Alicuota de IVA......"), "Label4_1");
    txtfields[9]->setGeometry(x, y, px(900), h);
    rotulo(marco, QStringLiteral("%"), {x + px(950), y, px(200), h}, "Label6_0");
    ChkFields[0]->setGeometry(x + px(1300), y, px(1900), h);
    ChkFields[1]->setGeometry(x + px(3300), y, px(2600), h);
    y += paso;
    fila(QStringLiteral("Costo......................"), "Label4_0");
    txtfields[7]->setGeometry(x, y, px(1300), h);
    rotulo(marco, QStringLiteral("Utilidad"), {x + px(1400), y, px(800), h}, "lbRubro_4");
    txtfields[10]->setGeometry(x + px(2200), y, px(900), h);
    rotulo(marco, QStringLiteral("%"), {x + px(3150), y, px(200), h}, "Label6_1");
    rotulo(marco, QStringLiteral("Codigo :"), {x + px(3500), y, px(800), h}, "lbRubro_3");
    txtfields[0]->setGeometry(x + px(4300), y, px(1600), h);
    y += paso;
    fila(QStringLiteral("Precio de venta...."), "Label11");
    txtfields[2]->setGeometry(x, y, px(1600), h);
    txtfields[2]->setFont(negrita);
    lblPreciosIva = rotulo(marco, QStringLiteral("El precios de Venta informado incluye IVA"),
                           {x + px(1700), y, px(4200), h}, "lblPreciosIva");
    lblPreciosIva->hide();
    y += paso;
    const struct { const char *texto; const char *nombre; int caja; int desc; } codigos[] = {
        {"Unidad Medida:", "lblLabels_8", 3, 2}, {"Rubro:", "lbRubro_0", 4, 0},
        {"Marca", "lbRubro_1", 5, 1}};
    for (const auto &c : codigos) {
        fila(QString::fromUtf8(c.texto), c.nombre);
        txtfields[c.caja]->setGeometry(x, y, px(800), h);
        TxtDesc[c.desc]->setGeometry(x + px(900), y, px(5000), h);
        lblDesc[c.desc]->setGeometry(x + px(900), y, px(5000), h);
        y += paso;
    }
    fila(QStringLiteral("Codigo Proveedor"), "lbRubro_5");
    txtfields[12]->setGeometry(x, y, px(1600), h);
    lblDesc[4]->setGeometry(x + px(1700), y, px(4200), h);
    y += paso;
    fila(QStringLiteral("Artículo Proveedor"), "lbRubro_6");
    txtfields[11]->setGeometry(x, y, px(2600), h);
    LblLista = rotulo(marco, QStringLiteral("LISTA:"), {x + px(2700), y, px(3200), h}, "LblLista");
    y += paso;
    auto *familia = rotulo(marco, QStringLiteral("Familia ( ** NO **)"),
                           {px(120), y, x - px(150), h}, "lbRubro_2");
    txtfields[6]->setGeometry(x, y, px(800), h);
    TxtDesc[3]->setGeometry(x + px(900), y, px(5000), h);
    for (QWidget *w : {static_cast<QWidget *>(familia), static_cast<QWidget *>(txtfields[6]),
                       static_cast<QWidget *>(TxtDesc[3])}) {
        w->hide();
        w->setEnabled(false);
    }
    LblProceso = rotulo(marco, QStringLiteral("..."), {px(120), px(4950), px(7800), px(375)},
                        "LblProceso");
    LblProceso->setAlignment(Qt::AlignCenter);
    LblProceso->setAutoFillBackground(true);
    LblProceso->setWordWrap(true);
}

// ---- Box access -----------------------------------------------------------------------------

QLineEdit *FrmArtAlta::caja(const QString &campo) const
{
    const int i = fieldtable::indexOf(txtfields, campo, fieldtable::Blanks::Ignored);
    return i < 0 ? nullptr : txtfields.at(i);
}

QString FrmArtAlta::texto(const QString &campo) const
{
    const QLineEdit *c = caja(campo);
    return c ? c->text() : QString();
}

void FrmArtAlta::ponerTexto(const QString &campo, const QString &valor)
{
    if (QLineEdit *c = caja(campo))
        c->setText(valor);
}

QLineEdit *FrmArtAlta::descripcion(const QString &campo) const
{
    const int i = fieldtable::indexOf(TxtDesc, campo, fieldtable::Blanks::Ignored);
    return i < 0 ? nullptr : TxtDesc.at(i);
}

QLabel *FrmArtAlta::etiqueta(const QString &campo) const
{
    const int i = fieldtable::indexOf(lblDesc, campo, fieldtable::Blanks::Ignored);
    return i < 0 ? nullptr : lblDesc.at(i);
}

// ---- Load, activation, unload -------------------------------------------------------------------

void FrmArtAlta::showEvent(QShowEvent *event)
{
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(event);
    Form_Activate();
}

void FrmArtAlta::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_cargado)
        Form_Activate();
}

void FrmArtAlta::Form_Load()
{
    if (DesdeConsulta)
        Label1->hide();
    Inicializa();
    cargarbotones();
    RutaImagenes = Cfg(QStringLiteral("RutaImagenes"), QString(), QStringLiteral("DATOS"))
                       .trimmed();
    ChkBaseMaestra->setChecked(!Cfg(QStringLiteral("WSArticulos"), QString(),
                                    QStringLiteral("DATOS")).trimmed().isEmpty());
    const QString limpiar = gIni().LeeIni(QLatin1String(IniLimpiar),
                                          gClaveSesion + QStringLiteral(
                                              "LimpiarPantallaDeArticulos"),
                                          QStringLiteral("Valor"), QStringLiteral("0"));
    {
        const QSignalBlocker sinEco(ChkLimpiar);
        ChkLimpiar->setChecked(limpiar.trimmed().toInt() != 0);
    }
    const QString tipoEan = Cfg(QStringLiteral("TIPOEAN"), QString(), QStringLiteral("DATOS"))
                                .trimmed();
    LargoCodigo = int(tipoEan.count(QLatin1Char('C'), Qt::CaseInsensitive));
    if (LargoCodigo == 0)
        LargoCodigo = 5;
}

void FrmArtAlta::Form_Activate()
{
    for (QCheckBox *c : {ChkBuscarImagen, ChkBaseMaestra, ChkOrdenDP, ChkControlPrecios})
        CargaConfigForm(this, QString(), c->objectName());
}

void FrmArtAlta::guardaOpcion(QCheckBox *caja)
{
    if (m_cargado)
        GuardaConfigForm(this, QString(), caja->objectName(), false);
}

void FrmArtAlta::Form_Unload()
{
    GuardaConfigForm(this, QString(), QString(), false);
    GrabaIni(QLatin1String(IniLimpiar), gClaveSesion + QStringLiteral("LimpiarPantallaDeArticulos"),
             QStringLiteral("Valor"),
             ChkLimpiar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmArtAlta::reject()
{
    cmdCancelar_Click();
}

// ---- Keys and commands -----------------------------------------------------------------------------

bool FrmArtAlta::Form_KeyDown(int KeyCode)
{
    switch (KeyCode) {
    case kF2: CmdAlta_Click(); return true;
    case kEsc: cmdCancelar_Click(); return true;
    case kF7: CmdMaestro_Click(); return true;
    case kF5: Consultar(); return true;
    default: return false;
    }
}

void FrmArtAlta::cargarbotones()
{
    UtilKep1->ClearItems();
    UtilKep1->AddItem(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"),
                      QStringLiteral("F5 Consultar"));
    UtilKep1->AddItem(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"),
                      QStringLiteral("ESC Cancelar"));
    UtilKep1->AddItem(QStringLiteral("GRABAR"), QStringLiteral("Grabar"),
                      QStringLiteral("F2 Grabar"));
}

void FrmArtAlta::UtilKep1_click(const QString &Key)
{
    if (Key.compare(QLatin1String("CONSULTAR"), Qt::CaseInsensitive) == 0)
        Consultar();
    else if (Key.compare(QLatin1String("GRABAR"), Qt::CaseInsensitive) == 0)
        CmdAlta_Click();
    else if (Key.compare(QLatin1String("CANCELAR"), Qt::CaseInsensitive) == 0)
        cmdCancelar_Click();
}

void FrmArtAlta::CmdAlta_Click()
{
    Grabando = true;
    if (texto(QStringLiteral("Descripcion")).trimmed().isEmpty()) {
        // Nothing to store: the form stays as it is for the user to complete.
        ui::msgBox(QStringLiteral("Debe informar la descripcion del articulo."), ui::Critical,
                   QStringLiteral("Aviso al operador..."));
        Grabando = false;
        return;
    }
    AltaArticulos();
    if (HayError)
        return;
    const QString codigoBarra = texto(QStringLiteral("Codigo")).trimmed();
    // Both roads leave the code they stored in the IdArticulo box; CodArtNuevo may still hold
    // what an earlier save handed to the host.
    const QString guardado = texto(QStringLiteral("IdArticulo")).trimmed();
    Inicializa();
    QPalette p = LblProceso->palette();
    p.setColor(QPalette::Window, Qt::white);
    LblProceso->setPalette(p);
    LblProceso->setText(QStringLiteral("Se ha grabado correctamente el articulo ") + guardado);
    pAceptar = true;
    CodArtNuevo = codigoBarra;
    if (!DesdeConsulta)
        done(QDialog::Accepted);
}

void FrmArtAlta::cmdCancelar_Click()
{
    pAceptar = false;
    Form_Unload();
    done(QDialog::Rejected);
}

void FrmArtAlta::CmdMaestro_Click()
{
    const QString codigo = texto(QStringLiteral("Codigo"));
    Inicializa();
    ponerTexto(QStringLiteral("Codigo"), codigo);
    if (QLineEdit *c = caja(QStringLiteral("Codigo")))
        CampoValida(c);
}

// ---- Data boxes -------------------------------------------------------------------------------------

bool FrmArtAlta::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const int i = box ? txtfields.indexOf(box) : -1;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        const int codigo = codigoTeclaWindows(k->key(), k->modifiers());
        if (esTecla(codigo)) {
            Form_KeyDown(codigo);
            return true;
        }
        if (i >= 0 && (codigo == kEnter)) {
            txtfields_KeyDown(i, codigo);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (i >= 0)
            txtfields_GotFocus(i);
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent *>(event)->reason();
        if (i >= 0 && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            txtfields_LostFocus(i);
            txtfields_Validate(i);
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmArtAlta::txtfields_GotFocus(int Index)
{
    IndiceActual = Index;
    QLineEdit *t = txtfields[Index];
    const QColor fondo(gColorFondo & 0xFF, (gColorFondo >> 8) & 0xFF, (gColorFondo >> 16) & 0xFF);
    t->setStyleSheet(QStringLiteral("background:%1; color:black;").arg(fondo.name()));
    t->selectAll();
    m_pendiente[Index] = true;
    if (ChkControlPrecios->isChecked() && Index != 8)
        QMetaObject::invokeMethod(this, [this] {
            if (QLineEdit *c = caja(QStringLiteral("Codigo"))) {
                c->setFocus(Qt::OtherFocusReason);
                c->selectAll();
            }
        }, Qt::QueuedConnection);
}

void FrmArtAlta::txtfields_LostFocus(int Index)
{
    txtfields[Index]->setStyleSheet(QStringLiteral("background:white; color:black;"));
}

void FrmArtAlta::txtfields_KeyDown(int Index, int KeyCode)
{
    if (KeyCode != kEnter)
        return;
    CampoValida(txtfields[Index]);
    m_pendiente[Index] = false;
    if (HayError)
        return;
    if (Index == 1 && ChkOrdenDP->isChecked())
        txtfields[2]->setFocus(Qt::TabFocusReason);
    else if (QApplication::focusWidget() == txtfields[Index])
        focusNextChild();
}

void FrmArtAlta::txtfields_Validate(int Index)
{
    if (!m_pendiente.value(Index) || Index == 1 || m_validando)
        return;
    m_pendiente[Index] = false;
    CampoValida(txtfields[Index]);
}

// ---- Pictures and web -----------------------------------------------------------------------------

void FrmArtAlta::CmdBuscar1_Click()
{
    const QString archivo = ui::dialogs().openFileName(
        QStringLiteral("Buscar Archivos"),
        QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico"), QString());
    if (archivo.trimmed().isEmpty())
        return;
    ponerTexto(QStringLiteral("RutaImagen"), archivo.trimmed());
    AsignarFoto(archivo.trimmed());
}

void FrmArtAlta::cmdPegar_Click()
{
    const QImage imagen = QApplication::clipboard()->image();
    if (imagen.isNull())
        return;
    const QString carpeta = RutaCompletaImg(RutaImagenes);
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
        return;
    const QString archivo = carpeta + QStringLiteral("TMP_")
                            + nombreSeguro(NormalizaNombreImagen(
                                texto(QStringLiteral("IdArticulo")).trimmed()))
                            + QStringLiteral(".jpg");
    if (!imagen.save(archivo, "JPG")) {
        ui::msgBox(QStringLiteral("No se pudo guardar la imagen en ") + archivo, ui::Critical,
                   QStringLiteral("CmdPegar_Click"));
        return;
    }
    ponerTexto(QStringLiteral("RutaImagen"), archivo);
    imglogo.load(archivo);
    Escalar_Imagen(imglogo, PicLogo);
}

void FrmArtAlta::CmdQuitar1_Click()
{
    imglogo = QImage();
    PicLogo->clear();
    ponerTexto(QStringLiteral("RutaImagen"), QString());
}

void FrmArtAlta::CmdGoogle_Click()
{
    const QString base = articulosajustes::busquedaWeb();
    QUrl url(base + QStringLiteral("/search"));
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(
                                            texto(QStringLiteral("Descripcion")).trimmed())));
    url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    shell::shellExecute(url.toString(QUrl::FullyEncoded));
}

void FrmArtAlta::Command1_Click()
{
    ObtenerDescMaestra2025(texto(QStringLiteral("Codigo")), false, QString(), false);
}

void FrmArtAlta::ListView1_DblClick()
{
    QTreeWidgetItem *fila = ListView1->currentItem();
    if (!fila || !fila->isSelected()) {
        ui::msgBox(QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a "
                                  "intentarlo"),
                   ui::Critical, QStringLiteral("Aviso al operador"));
        return;
    }
    const QUrl url(fila->text(5).trimmed(), QUrl::StrictMode);
    if (!url.isValid()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        ui::msgBox(QStringLiteral("La direccion de la oferta no es una direccion web valida."),
                   ui::Critical, QStringLiteral("Aviso al operador"));
        return;
    }
    shell::shellExecute(url.toString(QUrl::FullyEncoded));
}

// ---- The single instance ----------------------------------------------------------------------------

namespace {
FrmArtAlta *&instancia()
{
    static FrmArtAlta *f = nullptr;
    return f;
}
} // namespace

FrmArtAlta &formArticulo()
{
    if (!instancia())
        instancia() = new FrmArtAlta;
    return *instancia();
}

void descargaFormArticulo()
{
    delete instancia();
    instancia() = nullptr;
}
