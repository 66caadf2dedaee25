#pragma once

#include <QFrame>
#include <QImage>

// A picture box that keeps what is drawn on it (persistent drawing): a canvas of its own size,
// filled with its background colour, repainted from the canvas. A resize keeps the drawing.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The drawing surface; callers paint on it and call update().
    QImage &lienzo();
    // What is drawn, as the box's image.
    QImage Image() const { return m_lienzo; }
    void setBackColor(const QColor &color);
    // Clears the drawing to the background colour.
    void Cls();
    // Draws `picture` stretched into `target` (pixels, fractions allowed).
    void PaintPicture(const QImage &picture, const QRectF &target);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fondo = Qt::white;
    QImage m_lienzo;
};
