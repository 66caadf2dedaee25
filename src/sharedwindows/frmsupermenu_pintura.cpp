#include "sharedwindows/frmsupermenu.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

// The family's drawing: GDI rectangles (the pen inside the right and bottom edges), texts
// drawn transparently on one line, all into a back buffer shown when a painting ends.

namespace {

const QColor lineaNormal(143, 143, 115);

QRect aQRect(const FrmSuperMenu::Rect &r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

int cercano(double valor)
{
    return int(std::nearbyint(valor));
}

} // namespace

QPainter *FrmSuperMenu::comienzaPintura(QPainter &painter)
{
    if (m_buffer.size() != m_tamano) {
        m_buffer = QImage(m_tamano, QImage::Format_RGB32);
        m_buffer.fill(m_fondo);
    }
    painter.begin(&m_buffer);
    painter.setFont(m_fuente);
    return &painter;
}

void FrmSuperMenu::muestraPintura()
{
    update();
}

void FrmSuperMenu::rectangulo(QPainter &painter, const Rect &r, const QColor &linea,
                              const QColor &relleno)
{
    const QRect q = aQRect(r);
    painter.fillRect(q, relleno);
    painter.setPen(QPen(linea, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(q.adjusted(0, 0, -1, -1));
}

void FrmSuperMenu::pintaMarco(QPainter &painter)
{
    rectangulo(painter, {0, 0, m_tamano.width(), m_tamano.height()}, lineaNormal, m_fondo);
}

// An item lit by the pointer or by being current becomes the current item.
bool FrmSuperMenu::resaltado(int i, int x, int y)
{
    const bool si = ItemRects.at(i).contains(x, y) || i == CurrentIndex;
    if (si)
        CurrentIndex = i;
    return si;
}

void FrmSuperMenu::pintaMenu(int x, int y)
{
    QPainter painter;
    comienzaPintura(painter);
    pintaMarco(painter);
    if (MenuType == 1)
        pintaColores(painter, x, y);
    else if (MenuType == 2)
        pintaFuentes(painter, x, y);
    else if (MenuType == 3)
        pintaTamanos(painter, x, y);
    painter.end();
    muestraPintura();
}

void FrmSuperMenu::pintaColores(QPainter &painter, int x, int y)
{
    for (int i = 0; i <= 41; ++i) {
        if (resaltado(i, x, y))
            rectangulo(painter, ItemRects.at(i), palette().color(QPalette::Highlight),
                       HighlightFill);
        if (i < 40) {
            const Rect &r = ItemRects.at(i);
            const qint32 ref = ItemColors.at(i);
            rectangulo(painter, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, lineaNormal,
                       QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF));
        }
    }
    const auto texto = [&](int i, const QString &leyenda) {
        const bool luz = ItemRects.at(i).contains(x, y) || CurrentIndex == i;
        painter.setPen(palette().color(luz ? QPalette::HighlightedText : QPalette::WindowText));
        painter.drawText(aQRect(ItemRects.at(i)),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, leyenda);
    };
    texto(40, QStringLiteral("Automático"));
    texto(41, QStringLiteral("Más Colores..."));
    rectangulo(painter, ItemRects.at(42), lineaNormal, Qt::black);
}

void FrmSuperMenu::pintaFuentes(QPainter &painter, int x, int y)
{
    for (int i = 0; i <= 8; ++i) {
        const bool luz = resaltado(i, x, y);
        m_fuente.setFamily(ItemTexts.at(i));
        m_fuente.setPointSize(16);
        painter.setFont(m_fuente);
        const Rect &r = ItemRects.at(i);
        const int h = QFontMetrics(m_fuente, &m_buffer).height();
        rectangulo(painter, r, luz ? palette().color(QPalette::Highlight) : lineaNormal,
                   luz ? HighlightFill : m_fondo);
        const double medio = r.top + (r.bottom - r.top) / 2.0 - h / 2.0;
        const Rect texto {r.left, cercano(medio), r.right, cercano(medio + h)};
        painter.setPen(palette().color(luz ? QPalette::HighlightedText : QPalette::WindowText));
        painter.drawText(aQRect(texto), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         ItemTexts.at(i));
    }
}

void FrmSuperMenu::pintaTamanos(QPainter &painter, int x, int y)
{
    for (int i = 0; i <= 6; ++i) {
        const bool luz = resaltado(i, x, y);
        rectangulo(painter, ItemRects.at(i),
                   luz ? palette().color(QPalette::Highlight) : lineaNormal,
                   luz ? HighlightFill : m_fondo);
        m_fuente.setPointSize(ItemTexts.at(i).toInt());
        painter.setFont(m_fuente);
        painter.setPen(palette().color(luz ? QPalette::HighlightedText : QPalette::WindowText));
        painter.drawText(aQRect(ItemRects.at(i)),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QStringLiteral("Tamaño ") + QString::number(i + 1));
    }
}

void FrmSuperMenu::pintaTabla(int x, int y)
{
    TablaX = 0;
    TablaY = 0;
    QPainter painter;
    comienzaPintura(painter);
    pintaMarco(painter);
    const int w = m_tamano.width();
    const int h = m_tamano.height();
    const int columnas = cercano(w / 30.0);
    const int filas = cercano((h - 50) / 30.0);
    for (int c = 0; c <= columnas; ++c) {
        for (int r = 0; r <= filas; ++r) {
            const bool luz = x > 30 * c + 2 && y > 30 * r + 2;
            if (luz) {
                TablaX = c + 1;
                TablaY = r + 1;
            }
            rectangulo(painter, {30 * c + 4, 30 * r + 4, 30 * c + 30, 30 * r + 30},
                       luz ? palette().color(QPalette::Highlight) : lineaNormal,
                       luz ? HighlightFill : m_fondo);
        }
    }
    m_leyenda = TablaX == 0 && TablaY == 0
                    ? QStringLiteral("Cancelar")
                    : QStringLiteral("%1 por %2 Tabla").arg(TablaX).arg(TablaY);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(aQRect({0, h - 18, w, h}),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_leyenda);
    painter.end();
    muestraPintura();
}
