#include "sharedwindows/frmsupermenu.h"

#include "errors/runtimeerror.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

constexpr int ultimoColor = 41;

// The palette swatches as red-green-blue, five rows of eight.
constexpr quint32 muestras[40] = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xFF6600, 0x808000, 0x808080, 0x008080, 0x0000FF, 0x666699, 0x808080,
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x999999,
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
};

const char *const caras[9]
    = {"Arial",  "Bookman Old Style", "Courier", "Garamond", "Lucida Console", "Symbol",
       "Tahoma", "Times New Roman",   "Verdana"};

constexpr int tamanos[7] = {7, 8, 10, 14, 18, 24, 38};
constexpr FrmSuperMenu::Rect filasTamano[7] = {
    {2, 2, 0, 14},   {2, 16, 0, 30},   {2, 32, 0, 48},   {2, 50, 0, 72},
    {2, 74, 0, 100}, {2, 102, 0, 138}, {2, 140, 0, 196},
};

qint32 colorRef(quint32 rgb)
{
    return qint32(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Whole pixels, a half to the even one.
int cercano(double valor)
{
    return int(std::nearbyint(valor));
}

} // namespace

FrmSuperMenu::FrmSuperMenu()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmSuperMenu"));
    setWindowTitle(QStringLiteral("Form2"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_fuente = QFont(QStringLiteral("MS Sans Serif"), 8);
    resize(m_tamano);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &FrmSuperMenu::Timer1_Timer);
    Timer1->start();
}

QColor FrmSuperMenu::BlendColor(const QColor &uno, const QColor &otro, int peso)
{
    const auto canal
        = [peso](int a, int b) { return cercano((a * peso + b * (255 - peso)) / 255.0); };
    return QColor(canal(uno.red(), otro.red()), canal(uno.green(), otro.green()),
                  canal(uno.blue(), otro.blue()));
}

void FrmSuperMenu::ShowPopMenu(const qint32 &sMenuType, QWidget *hwndOwner, qint32 x, qint32 Y,
                               QObject *)
{
    HighlightFill = BlendColor(palette().color(QPalette::Highlight), m_fondo, 120);
    MenuType = sMenuType;
    const QPoint origen = hwndOwner ? hwndOwner->mapToGlobal(QPoint(0, 0)) : QPoint();
    CurrentIndex = -1;
    const auto mueve = [&](QSize tamano) {
        move(twips::toPixels(origen.x() * twips::PerPixel + x),
             twips::toPixels(origen.y() * twips::PerPixel + Y));
        mueveYDimensiona(tamano);
    };
    switch (MenuType) {
    case 0:
        mueve(QSize(154, 140));
        m_fuente.setFamily(QStringLiteral("MS Sans Serif"));
        pintaTabla(0, 0);
        break;
    case 1:
        mueve(QSize(twips::toPixels(2520), twips::toPixels(2205)));
        ItemColors = QList<qint32>(43, 0);
        ItemRects = QList<Rect>(43);
        MoreColor = false;
        ResultColor = -1;
        m_fuente.setPointSize(12);
        for (int n = 0; n < 40; ++n) {
            const int left = 4 + 20 * (n % 8);
            const int top = 24 + 20 * (n / 8);
            ItemColors[n] = colorRef(muestras[n]);
            ItemRects[n] = {left, top, left + 20, top + 20};
        }
        ItemColors[40] = 0;
        ItemRects[40] = {4, 4, 165, 24};
        ItemRects[41] = {4, 124, 165, 144};
        ItemRects[42] = {7, 7, 21, 21};
        pintaMenu(0, 0);
        break;
    case 2:
        ItemRects = QList<Rect>(9);
        ItemTexts = QStringList();
        ResultFontName.clear();
        mueve(QSize(twips::toPixels(3525), twips::toPixels(4080)));
        for (int i = 0; i < 9; ++i) {
            ItemRects[i] = {2, 30 * i + 2, m_tamano.width() - 2, 30 * i + 30};
            ItemTexts << QString::fromLatin1(caras[i]);
        }
        pintaMenu(0, 0);
        break;
    case 3:
        ItemRects = QList<Rect>(7);
        ItemTexts = QStringList();
        ResultSize = 0;
        mueve(QSize(twips::toPixels(3255), twips::toPixels(2970)));
        m_fuente.setFamily(QStringLiteral("Times New Roman"));
        for (int i = 0; i < 7; ++i) {
            ItemRects[i] = filasTamano[i];
            ItemRects[i].right = m_tamano.width() - 2;
            ItemTexts << QString::number(tamanos[i]);
        }
        pintaMenu(0, 0);
        break;
    default: break;
    }
    show();
    raise();
}

void FrmSuperMenu::mueveYDimensiona(QSize pixeles)
{
    m_tamano = pixeles;
    resize(pixeles);
}

int FrmSuperMenu::ultimoItem() const
{
    switch (MenuType) {
    case 1: return ultimoColor;
    case 2: return 8;
    default: return 6;
    }
}

void FrmSuperMenu::SelectIndex(qint32 New_Index)
{
    if (MenuType == 0 || MenuType == 4)
        return;
    const qint64 suma = qint64(CurrentIndex) + New_Index;
    if (suma > std::numeric_limits<qint32>::max() || suma < std::numeric_limits<qint32>::min())
        runtimeerror::raise(runtimeerror::Overflow);
    CurrentIndex = qint32(suma);
    if (CurrentIndex > ultimoItem())
        CurrentIndex = 0;
    if (CurrentIndex < 0)
        CurrentIndex = ultimoItem();
    pintaMenu(0, 0);
}

void FrmSuperMenu::Acept()
{
    switch (MenuType) {
    case 1:
        if (CurrentIndex == -1)
            return;
        if (CurrentIndex == ultimoColor)
            MoreColor = true;
        else
            ResultColor = ItemColors.value(CurrentIndex);
        hide();
        break;
    case 2:
        if (CurrentIndex != -1)
            ResultFontName = ItemTexts.value(CurrentIndex);
        hide();
        break;
    case 3:
        if (CurrentIndex != -1)
            ResultSize = CurrentIndex + 1;
        hide();
        break;
    default: break;
    }
}

void FrmSuperMenu::mousePressEvent(QMouseEvent *event)
{
    if (MenuType == 0 && event->button() == Qt::LeftButton
        && event->position().y() > m_tamano.height() - 20)
        hide();
}

void FrmSuperMenu::mouseMoveEvent(QMouseEvent *event)
{
    const int x = int(event->position().x());
    const int y = int(event->position().y());
    switch (MenuType) {
    case 0:
        // Dragging with the left button grows the table in whole cells.
        if (event->buttons() == Qt::LeftButton) {
            Timer1->stop();
            QSize tamano = m_tamano;
            if (x > tamano.width())
                tamano.setWidth(cercano(x / 30.0) * 30 + 4);
            if (y > tamano.height() - 15)
                tamano.setHeight(cercano(y / 30.0) * 30 + 50);
            if (tamano != m_tamano)
                mueveYDimensiona(tamano);
        } else {
            Timer1->start(100);
        }
        if (y < m_tamano.height() - 20)
            pintaTabla(x, y);
        break;
    case 1:
    case 2:
    case 3:
        pintaMenu(x, y);
        Timer1->start(100);
        break;
    default: break;
    }
}

void FrmSuperMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        sueltaSobre(int(event->position().x()), int(event->position().y()));
}

void FrmSuperMenu::sueltaSobre(int x, int y)
{
    if (MenuType == 0) {
        hide();
        return;
    }
    const int items = MenuType == 1   ? ultimoColor + 1
                      : MenuType == 2 ? 9
                      : MenuType == 3 ? 7
                      : MenuType == 4 ? int(ItemRects.size())
                                      : 0;
    for (int i = 0; i < items && i < ItemRects.size(); ++i) {
        if (!ItemRects.at(i).contains(x, y))
            continue;
        switch (MenuType) {
        case 1:
            if (i == ultimoColor)
                MoreColor = true;
            else
                ResultColor = ItemColors.value(i);
            break;
        case 2: ResultFontName = ItemTexts.value(i); break;
        case 3: ResultSize = i + 1; break;
        default: ResultSmyle = i + 1; break;
        }
        hide();
        return;
    }
}

void FrmSuperMenu::Timer1_Timer()
{
    const QPoint cursor = QCursor::pos();
    QWidget *bajo = QApplication::widgetAt(cursor);
    if (MenuType == 0) {
        const QPoint p = mapFromGlobal(cursor);
        if (p.x() > m_tamano.width() || p.y() > m_tamano.height() - 20 || p.x() < 0 || p.y() < 0)
            pintaTabla(0, 0);
    } else if (MenuType >= 1 && MenuType <= 3 && bajo != this) {
        CurrentIndex = -1;
        pintaMenu(0, 0);
    }
    Timer1->stop();
}

// Clicking into the picker activates it; a click elsewhere afterwards hides it.
void FrmSuperMenu::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        m_activada = true;
    else if (m_activada) {
        m_activada = false;
        hide();
    }
}

void FrmSuperMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fondo);
    painter.drawImage(0, 0, m_buffer);
}
