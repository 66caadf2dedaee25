// The list lookup window: load, columns, rows, remembered widths and layout.
#include "lookup/lib_frmcons3.h"

#include "lookup/anchosconsulta.h"
#include "lookup/controlesconsulta.h"
#include "lookup/sentenciasql.h"
#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "platform/ui/twips.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

constexpr int AltoFila = 25;       // CmdNuevo, Frame1: 375 twips
constexpr int TopePanel = 24;      // picFields and the list inside it: 360 twips
constexpr int AltoCaja = 22;

int px(double tw)
{
    return twips::toPixels(tw);
}

// A colour number (blue-green-red), given as a number or its text; nothing for a blank text.
std::optional<QColor> colorDe(const QVariant &valor)
{
    const QString texto = trimBlanks(valor.toString());
    if (texto.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

bool tieneCampo(const ado::Recordset &rs, const QString &nombre)
{
    for (int i = 0; i < rs.fieldCount(); ++i) {
        if (rs.field(i).name().compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

Lib_FrmCons3::Lib_FrmCons3(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    resize(px(7245), px(5115));

    CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
    CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
    CmdNuevo->setGeometry(0, 0, px(1095), AltoFila);
    CmdNuevo->setAutoDefault(false);
    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    Label1->setGeometry(px(1095), 0, px(6000), AltoFila);
    CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
    CmdTodos->setObjectName(QStringLiteral("CmdTodos"));
    CmdTodos->setGeometry(px(1680), 0, px(1095), AltoFila);
    CmdTodos->setAutoDefault(false);

    // picFields may be wider than the window: it sits in a clipping view and HScroll1 moves it.
    m_vista = new QWidget(this);
    picFields = new QWidget(m_vista);
    picFields->setObjectName(QStringLiteral("picFields"));
    ListView1 = new QTreeWidget(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->installEventFilter(this);
    cajaBusqueda(0);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));

    const lookup::BotonesConsulta botones = lookup::creaBotones(this, px(1455), AltoFila);
    Frame1 = botones.marco;
    Frame1->setFixedHeight(AltoFila);
    CmdAceptar = botones.aceptar;
    cmdCancelar = botones.cancelar;
    CmdNueva = botones.nueva;

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ColumnClick(c); });
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [this](int v) { picFields->move(-px(v), 0); });
    Distribuir();
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

VornUtil &Lib_FrmCons3::util()
{
    if (!m_util)
        m_util = std::make_unique<VornUtil>();
    return *m_util;
}

QComboBox *Lib_FrmCons3::cajaBusqueda(int i)
{
    while (CmbSearch.size() <= i) {
        const int indice = int(CmbSearch.size());
        QComboBox *caja = lookup::creaCajaBusqueda(picFields);
        caja->setProperty("Index", indice);
        caja->setGeometry(0, 0, px(1200), AltoCaja);
        caja->installEventFilter(this);
        caja->lineEdit()->installEventFilter(this);
        caja->lineEdit()->setProperty("Index", indice);
        connect(caja, &QComboBox::editTextChanged, this,
                [this, indice] { CmbSearch_Change(indice); });
        connect(caja, &QComboBox::activated, this, [this, indice] { CmbSearch_Change(indice); });
        if (!CmbSearch.isEmpty())
            setTabOrder(CmbSearch.last(), caja);
        CmbSearch.append(caja);
    }
    return CmbSearch.at(i);
}

void Lib_FrmCons3::Form_Load()
{
    Steps steps(QStringLiteral("FORM_LOAD"), Steps::RetryIgnore);
    steps.run([&] { EsConsultaArticulos = lookup::contiene(sql, QStringLiteral("articulos")); });
    steps.run([&] {
        Valores.clear();
        Cantidades.clear();
    });
    steps.run([&] {
        ListView1->clear();
        QFont letra = ListView1->font();
        letra.setBold(true);
        letra.setPointSize(10);
        ListView1->setFont(letra);
    });
    if (trimBlanks(sql).isEmpty()) {
        steps.run([&] { CalcularAncho(); });
        return;
    }
    steps.run([&] { sql += u' '; });
    steps.run([&] {
        const qsizetype p = sql.indexOf(QStringLiteral("from"), 0, Qt::CaseInsensitive);
        if (p < 0) {
            TablaConsulta.clear();
            return;
        }
        qsizetype fin = sql.indexOf(u' ', p + 5);
        if (fin < 0)
            fin = sql.size();
        TablaConsulta = trimBlanks(sql.mid(p + 4, fin - p - 4));
    });
    steps.run([&] {
        if (SqlInicial.isEmpty())
            SqlInicial = sql;
        SqlBase = sql;
    });
    steps.run([&] {
        gDB_Dll().AbrirRecordset(sql, rs, std::nullopt, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, -1, true);
    });
    steps.run([&] { Encolumnar(); });
    steps.run([&] { Leer(); });
    steps.run([&] {
        if (OrdenarPorLwv)
            ListView1->sortItems(m_ordenColumna, m_orden);
    });
    steps.run([&] {
        if (!trimBlanks(FiltroInicial).isEmpty() && !CmbSearch.isEmpty())
            CmbSearch.at(0)->setEditText(FiltroInicial);
    });
    steps.run([&] {
        gDB_Dll().CierraRecordset(rs);
        rs = ado::Recordset();
    });
    steps.run([&] { LeerAnchos(); });
    steps.run([&] { CalcularAncho(); });
}

void Lib_FrmCons3::Encolumnar()
{
    ListView1->setColumnCount(0);
    QStringList titulos;
    QList<int> anchos;
    const bool articulos = lookup::contiene(sql, QStringLiteral("V_MA_ARTICULOS"))
        || lookup::contiene(sql, QStringLiteral("STK_MA_ARTICULOS"));
    const bool masDiez = ValoresDefault.compare(u"@10", Qt::CaseInsensitive) == 0;
    try {
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const ado::Field campo = rs.field(i);
            int caracteres = campo.definedSize();
            if (campo.type() == ado::adCurrency || campo.type() == ado::adNumeric)
                caracteres = 12;
            QComboBox *caja = cajaBusqueda(i);
            fieldtable::setTag(caja, campo.name());
            caja->setVisible(true);
            caracteres = qBound(0, caracteres, 60);
            QString titulo = campo.name();
            if (articulos) {
                const QString nombre = campo.name().toUpper();
                if (nombre.size() == 7 && nombre.startsWith(u"PRECIO") && nombre.at(6) >= u'1'
                    && nombre.at(6) <= u'8')
                    titulo = Cfg(QStringLiteral("NOM_PCLASE") + nombre.at(6), QString());
            } else if (masDiez) {
                caracteres += 10;
            }
            titulos += titulo;
            anchos += QFontMetrics(ListView1->font())
                          .horizontalAdvance(QString(caracteres, u'X'));
        }
    } catch (const ado::Exception &e) {
        ui::msgBox(e.description());
    }
    for (int i = int(titulos.size()); i < CmbSearch.size(); ++i)
        CmbSearch.at(i)->setVisible(false);
    ListView1->setColumnCount(int(titulos.size()));
    ListView1->setHeaderLabels(titulos);
    for (int i = 0; i < anchos.size(); ++i)
        ListView1->setColumnWidth(i, anchos.at(i));
}

QString Lib_FrmCons3::colorStock() const
{
    if (!tieneCampo(rs, QStringLiteral("PUNTOPEDIDO")) || !tieneCampo(rs, QStringLiteral("Stock")))
        return QString();
    VornUtil &u = const_cast<Lib_FrmCons3 *>(this)->util();
    const text::Currency punto = u.TextoAImporte(u.TextoDeCampo(rs.value(
        QStringLiteral("PUNTOPEDIDO"))));
    const text::Currency stock = u.TextoAImporte(u.TextoDeCampo(rs.value(QStringLiteral("Stock"))));
    const text::Currency cero;
    QVariant nivel;
    if (punto == cero && stock > cero)
        nivel = StkNivel1;
    else if (punto > cero && stock > punto)
        nivel = StkNivel2;
    else if (punto > cero && stock < punto)
        nivel = StkNivel3;
    else
        nivel = StkNivel4;
    return nivel.toString();
}

void Lib_FrmCons3::Leer()
{
    if (rs.state() != ado::adStateOpen || rs.bof())
        return;
    // Rows to check: the whole items of the comma-separated list.
    QStringList marcados;
    for (const QString &item : ValoresDefault.split(u',', Qt::SkipEmptyParts))
        marcados += trimBlanks(item);
    int campoDevuelto = -1;
    for (int i = 0; i < rs.fieldCount() && !trimBlanks(CampoDevuelto).isEmpty(); ++i) {
        if (rs.field(i).name().compare(trimBlanks(CampoDevuelto), Qt::CaseInsensitive) == 0) {
            campoDevuelto = i;
            break;
        }
    }
    const bool colorear = MuestraStock.compare(u"SI", Qt::CaseInsensitive) == 0;
    const int campos = rs.fieldCount();
    QList<QTreeWidgetItem *> filas;
    Steps steps(QStringLiteral("FORM_LOAD"), Steps::RetryIgnore);
    while (!rs.eof() && !steps.left()) {
        steps.run([&] {
            QString color;
            if (EsConsultaArticulos)
                color = trimBlanks(colorStock());
            auto *item = new QTreeWidgetItem;
            item->setText(0, trimBlanks(util().TextoDeCampo(rs.field(0).value())));
            if (CheckBoxes) {
                bool marcado = false;
                if (campoDevuelto >= 0) {
                    const QVariant v = rs.field(campoDevuelto).value();
                    const QString valor = trimBlanks(util().TextoDeCampo(v));
                    marcado = !v.isNull()
                        && marcados.contains(valor, Qt::CaseInsensitive);
                }
                item->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
            }
            for (int i = 1; i < campos; ++i)
                item->setText(i, util().TextoDeCampo(rs.field(i).value()));
            if (colorear && EsConsultaArticulos && !color.isEmpty()) {
                if (const auto c = colorDe(color)) {
                    QFont negrita = ListView1->font();
                    negrita.setBold(true);
                    for (int i = 0; i < campos; ++i) {
                        item->setForeground(i, *c);
                        item->setFont(i, negrita);
                    }
                }
            }
            filas += item;
        });
        rs.moveNext();
    }
    ListView1->addTopLevelItems(filas);
}

void Lib_FrmCons3::LeerAnchos()
{
    if (TablaConsulta.compare(u"Stk_ma_articulos", Qt::CaseInsensitive) == 0)
        TablaConsulta = QStringLiteral("VT_MA_ARTICULOS");
    QList<double> anchos;
    for (int i = 0; i < ListView1->columnCount(); ++i)
        anchos += twips::fromPixels(ListView1->columnWidth(i));
    const QList<double> antes = anchos;
    lookup::readWidths(TablaConsulta, anchos);
    for (int i = 0; i < anchos.size(); ++i) {
        if (anchos.at(i) != antes.at(i))
            ListView1->setColumnWidth(i, qMax(0, px(anchos.at(i))));
    }
}

void Lib_FrmCons3::CalcularAncho()
{
    int suma = 0;
    QHeaderView *cabecera = ListView1->header();
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        QComboBox *caja = cajaBusqueda(i);
        caja->setGeometry(cabecera->sectionPosition(i), 0,
                          qMax(0, ListView1->columnWidth(i) - px(50)), AltoCaja);
        suma += ListView1->columnWidth(i);
    }
    const int extra = px(360);
    ListView1->resize(suma + extra, ListView1->height());
    picFields->resize(suma + extra, picFields->height());
    HScroll1->resize(suma, HScroll1->height());
    const double panelTw = twips::fromPixels(picFields->width());
    HScroll1->setMaximum(panelTw <= 32700 ? int(std::nearbyint((panelTw + 480) * 0.6)) : 32700);
    const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const int anchoPantalla = pantalla ? pantalla->availableGeometry().width() : 1024;
    if (ListView1->width() + extra < anchoPantalla)
        resize(ListView1->width() + px(280), height());
    else
        resize(anchoPantalla - px(480), height());
    Distribuir();
}

void Lib_FrmCons3::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Distribuir();
}

// Every control follows the window's size; the offsets are those of the client area.
void Lib_FrmCons3::Distribuir()
{
    const int ancho = width();
    const int alto = height();
    const int altoMarco = Frame1->height();
    const int altoBarra = HScroll1->sizeHint().height();
    const int topeMarco = qMax(0, alto - altoMarco - 4);
    const int altoPanel = qMax(0, topeMarco - TopePanel - altoBarra - 4);
    m_vista->setGeometry(0, TopePanel, ancho, altoPanel);
    picFields->resize(qMax(picFields->width(), ancho - px(120)), altoPanel);
    ListView1->setGeometry(0, TopePanel, qMax(ListView1->width(), ancho - px(140)),
                           qMax(0, altoPanel - TopePanel));
    HScroll1->setGeometry(0, TopePanel + altoPanel + 2, ancho - px(120), altoBarra);
    Frame1->setGeometry(0, topeMarco, ancho, altoMarco);
    const int anchoCancelar = cmdCancelar->width();
    CmdAceptar->move(px(100), 0);
    cmdCancelar->move((ancho - anchoCancelar) / 2, 0);
    CmdNueva->move(ancho - (anchoCancelar + px(150)), 0);
    if (CmdNueva->isHidden()) {
        if (CmdAceptar->width() + anchoCancelar + px(400) > ancho) {
            CmdAceptar->resize(CmdAceptar->width() / 2, AltoFila);
            cmdCancelar->resize(CmdAceptar->width(), AltoFila);
            CmdAceptar->move(px(100), 0);
            cmdCancelar->move(ancho - (cmdCancelar->width() + px(150)), 0);
            CmdNueva->move(cmdCancelar->x(), 0);
        } else {
            cmdCancelar->move(CmdNueva->x(), 0);
        }
    }
    Label1->resize(qMax(0, ListView1->width() - CmdNuevo->width()), AltoFila);
    CmdTodos->raise();
}

void Lib_FrmCons3::closeEvent(QCloseEvent *event)
{
    ListView1->clear();
    QDialog::closeEvent(event);
}
