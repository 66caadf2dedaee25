#include "controls/codesearch/busquedacodigo.h"

#include "base/vornutil.h"
#include "controls/codesearch/textocodigo.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "platform/ado/command.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr auto CI = Qt::CaseInsensitive;

// Design sizes in twips.
constexpr int AltoTexto = 285;
constexpr int AnchoCalendario = 2775;
constexpr int AltoCalendario = 3255;

// The search text: its caret goes where the box wants it once the focus has arrived, and a
// mouse press drops any selection.
class CajaTexto : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> alEntrar;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (alEntrar)
            alEntrar();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        QLineEdit::mousePressEvent(event);
        setCursorPosition(cursorPosition());
    }
};

QIcon dibujo(const std::function<void(QPainter &)> &trazo)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    trazo(p);
    return QIcon(pixmap);
}

QToolButton *imagen(QWidget *padre, const QString &nombre, const QIcon &icono,
                    const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setIcon(icono);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(ayuda);
    return b;
}

} // namespace

BusquedaCodigo::BusquedaCodigo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BusquedaCodigo"));
    crearPartes();
    crearCalendario();
    setFocusProxy(TxtBusqueda);
    aplicarAspecto();
    setAnchoAlto(3930, 3780);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ahora) {
        // A modal question of the box takes the focus to another window: that is no leaving.
        if (ahora && ahora->window() == window() && ahora != this && !isAncestorOf(ahora))
            Q_EMIT focusLost();
    });
}

BusquedaCodigo::~BusquedaCodigo()
{
    delete m_util;
}

void BusquedaCodigo::crearPartes()
{
    auto *texto = new CajaTexto(this);
    texto->alEntrar = [this] { TxtBusqueda_GotFocus(); };
    TxtBusqueda = texto;
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    QFont fuente(QStringLiteral("Arial Rounded MT Bold"));
    fuente.setPointSizeF(8.25);
    TxtBusqueda->setFont(fuente);
    TxtBusqueda->installEventFilter(this);
    connect(TxtBusqueda, &QLineEdit::textChanged, this, [this] { TxtBusqueda_Change(); });

    LstBusqueda = new QListWidget(this);
    LstBusqueda->setObjectName(QStringLiteral("LstBusqueda"));
    LstBusqueda->installEventFilter(this);
    connect(LstBusqueda, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0)
            LstBusqueda_Click();
    });
    connect(LstBusqueda, &QListWidget::itemDoubleClicked, this,
            [this] { ObtieneCodigo(false); });

    IMGOK = imagen(this, QStringLiteral("IMGOK"), dibujo([](QPainter &p) {
                       p.setPen(QPen(QColor(0, 150, 0), 2.5));
                       p.drawPolyline(QPolygonF({{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}));
                   }),
                   QStringLiteral("Aceptar"));
    imgMas = imagen(this, QStringLiteral("imgMas"), dibujo([](QPainter &p) {
                        p.setPen(QPen(QColor(0, 90, 200), 2.5));
                        p.drawLine(QPointF(8, 2), QPointF(8, 14));
                        p.drawLine(QPointF(2, 8), QPointF(14, 8));
                    }),
                    QStringLiteral("Agregar"));
    ImgX = imagen(this, QStringLiteral("ImgX"), dibujo([](QPainter &p) {
                      p.setPen(QPen(QColor(200, 0, 0), 2.5));
                      p.drawLine(QPointF(3, 3), QPointF(13, 13));
                      p.drawLine(QPointF(13, 3), QPointF(3, 13));
                  }),
                  QStringLiteral("Cancelar"));
    connect(IMGOK, &QToolButton::clicked, this, [this] { IMGOK_Click(); });
    connect(imgMas, &QToolButton::clicked, this, [this] { imgMas_Click(); });
    connect(ImgX, &QToolButton::clicked, this, [this] {
        TxtBusqueda->clear();
        ObtieneCodigo(true);
    });
}

void BusquedaCodigo::aplicarAspecto()
{
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    TxtBusqueda->setFrame(false);
    QPalette texto = TxtBusqueda->palette();
    texto.setColor(QPalette::Base, Qt::white);
    texto.setColor(QPalette::Text, Qt::black);
    TxtBusqueda->setPalette(texto);
}

bool BusquedaCodigo::modoCalendario() const
{
    return !Calendar->isHidden();
}

bool BusquedaCodigo::esFecha() const
{
    return TxtBusqueda->property("Tag").toString().compare(QStringLiteral("FECHA"), CI) == 0;
}

// ---- Size and layout, in twips ----------------------------------------------------------------

void BusquedaCodigo::setAnchoAlto(int ancho, int alto)
{
    m_ancho = ancho;
    m_alto = alto;
    resize(twips::toPixels(ancho), twips::toPixels(alto));
    distribuir();
}

void BusquedaCodigo::Move(int left, int top)
{
    move(twips::toPixels(left), twips::toPixels(top));
}

void BusquedaCodigo::Move(int left, int top, int width, int height)
{
    Move(left, top);
    setAnchoAlto(width, height);
}

int BusquedaCodigo::Width() const
{
    return m_ancho;
}

void BusquedaCodigo::setWidth(int twipsWidth)
{
    setAnchoAlto(twipsWidth, m_alto);
}

int BusquedaCodigo::Height() const
{
    return m_alto;
}

void BusquedaCodigo::setHeight(int twipsHeight)
{
    setAnchoAlto(m_ancho, twipsHeight);
}

void BusquedaCodigo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A size set in pixels from outside becomes the size in twips.
    if (twips::toPixels(m_ancho) != width())
        m_ancho = twips::fromPixels(width());
    if (twips::toPixels(m_alto) != height())
        m_alto = twips::fromPixels(height());
    distribuir();
}

void BusquedaCodigo::distribuir()
{
    if (m_distribuyendo)
        return;
    m_distribuyendo = true;
    aplicarAspecto();
    if (esFecha()) {
        m_ancho = AnchoCalendario;
        m_alto = AltoTexto + AltoCalendario;
        resize(twips::toPixels(m_ancho), twips::toPixels(m_alto));
        LstBusqueda->hide();
    } else {
        Calendar->hide();
        LstBusqueda->show();
    }
    const int anchoTexto = m_ancho - (195 + 195 + 200 + 100);
    TxtBusqueda->setGeometry(twips::rect(0, 0, anchoTexto, AltoTexto));
    const int okLeft = anchoTexto + 10;
    IMGOK->setGeometry(twips::rect(okLeft, 10, 200, 200));
    const int masLeft = okLeft + 200 + 10;
    imgMas->setGeometry(twips::rect(masLeft, 0, 195, 195));
    ImgX->setGeometry(twips::rect(masLeft + 195 + 10, 10, 195, 195));
    LstBusqueda->setGeometry(twips::rect(20, AltoTexto + 20, m_ancho - 40, m_alto));
    Calendar->setGeometry(twips::rect(0, 240, AnchoCalendario, AltoCalendario));
    m_distribuyendo = false;
}

// ---- Connection and settings ------------------------------------------------------------------

VornUtil &BusquedaCodigo::utilBusqueda()
{
    if (!m_util)
        m_util = new VornUtil;
    return *m_util;
}

QString BusquedaCodigo::sinonimos(const QString &sql) const
{
    return gDB_Dll().SS_TSinonimos(sql);
}

void BusquedaCodigo::AbrirConexion()
{
    if (m_connString.trimmed().isEmpty()) {
        m_conexionAbierta = false;
        return;
    }
    Steps pasos([this](const ado::Error &e) { return TratamientoErrores(e); },
                Steps::RetryIgnore);
    QString base;
    pasos.run([&] {
        const qsizetype desde = m_connString.indexOf(QStringLiteral("database"), 0, CI);
        if (desde < 0)
            runtimeerror::raise(runtimeerror::InvalidArgument);
        const qsizetype hasta = m_connString.indexOf(u';', desde);
        QString item = hasta < 0 ? QString() : m_connString.mid(desde, hasta - desde + 1);
        item.remove(u';');
        const qsizetype igual = item.indexOf(u'=');
        base = igual < 0 ? QString() : item.mid(igual + 1);
    });
    pasos.run([&] {
        if (CnnBusqueda.state() == ado::adStateOpen)
            CnnBusqueda.close();
        CnnBusqueda.setConnectionString(m_connString);
        CnnBusqueda.open();
    });
    pasos.run([&] { m_conexionAbierta = true; });
    pasos.run([&] {
        CnnBusqueda.setDefaultDatabase(base);
        CnnBusqueda.setCommandTimeout(60);
    });
    pasos.run([&] {
        DeshabilitarBCArticulos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt"),
                                         QString())
                                      .compare(QStringLiteral("SI"), CI)
            == 0;
    });
    pasos.run([&] {
        DeshabilitarBCTodos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"), QString())
                                  .compare(QStringLiteral("SI"), CI)
            == 0;
    });
}

QString BusquedaCodigo::sp_Cfg(const QString &Campo, const QString &)
{
    const QString rutina = QStringLiteral("sp_Cfg");
    Steps pasos([this, rutina](const ado::Error &e) { return TratamientoErrores(e, {}, rutina); },
                Steps::Ignore);
    ado::Command comando;
    ado::Recordset filas;
    QString valor;
    pasos.run([&] {
        comando.setActiveConnection(CnnBusqueda);
        comando.setCommandType(ado::adCmdStoredProc);
        comando.setCommandText(QStringLiteral("sp1_getCfg"));
        comando.setCommandTimeout(CnnBusqueda.commandTimeout());
        comando.appendParameter(QStringLiteral("@Campo"), ado::adChar, 50, Campo);
    });
    pasos.run([&] {
        QCoreApplication::processEvents();
        filas = comando.execute();
    });
    pasos.run([&] {
        if (filas.state() != ado::adStateOpen || filas.eof())
            valor = QStringLiteral(" ");
        else
            valor = codesearch::FieldVal(filas.value(QStringLiteral("Valor")));
    });
    return pasos.left() ? QString() : valor;
}

int BusquedaCodigo::TratamientoErrores(const ado::Error &error, std::optional<int> botones,
                                       const std::optional<QString> &rutina)
{
    // The box's dialog writes no log line.
    return errorlog::showAndLog(error, botones.value_or(ui::AbortRetryIgnore + ui::Critical),
                                rutina, QStringLiteral(" Aviso al operador!!! "), QString());
}

// ---- Keys reaching the box and its parts -------------------------------------------------------

void BusquedaCodigo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        TxtBusqueda->clear();
        Buscar.clear();
        ObtieneCodigo(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BusquedaCodigo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxtBusqueda && event->type() == QEvent::KeyPress)
        return TxtBusqueda_KeyPress(static_cast<QKeyEvent *>(event));
    if (watched == LstBusqueda
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress
            && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            ObtieneCodigo(false);
            return true;
        }
        if (event->type() == QEvent::KeyRelease && tecla->key() == Qt::Key_Backspace) {
            LstBusqueda_KeyUp();
            return true;
        }
    }
    const int dia = int(OptDia.indexOf(qobject_cast<QPushButton *>(watched)));
    if (dia >= 0) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            OptDia_DblClick(dia);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                ObtieneCodigo(false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
