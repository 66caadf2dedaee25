#include "sharedwindows/picturebox.h"

#include <QPainter>
#include <QResizeEvent>

PictureBox::PictureBox(QWidget *parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage &PictureBox::lienzo()
{
    if (m_lienzo.size() != size())
        resizeEvent(nullptr);
    return m_lienzo;
}

void PictureBox::setBackColor(const QColor &color)
{
    m_fondo = color;
    Cls();
}

void PictureBox::Cls()
{
    lienzo().fill(m_fondo);
    update();
}

void PictureBox::PaintPicture(const QImage &picture, const QRectF &target)
{
    QPainter painter(&lienzo());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    update();
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    if (m_lienzo.size() != size()) {
        QImage nuevo(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        nuevo.fill(m_fondo);
        QPainter(&nuevo).drawImage(0, 0, m_lienzo);
        m_lienzo = nuevo;
    }
    if (event)
        QFrame::resizeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_lienzo);
    }
    QFrame::paintEvent(event); // the border over the drawing
}
