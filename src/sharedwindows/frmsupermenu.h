#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QWidget>

class QTimer;

// A borderless pop-up that draws one of four pickers on its own surface: a table chooser
// (type 0), a colour palette (1), font faces (2) or text sizes (3); type 4 reuses what the last
// showing left. It is shown without taking the focus, so the caller may drive it with
// SelectIndex and Acept; it hides itself on a choice and leaves the choice in its results.
class FrmSuperMenu : public QWidget
{
    Q_OBJECT

public:
    // Left, top, right, bottom in client pixels; the right and bottom edges lie outside.
    struct Rect
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool contains(int x, int y) const
        {
            return x >= left && x < right && y >= top && y < bottom;
        }
    };

    FrmSuperMenu();

    // Results; ShowPopMenu resets those of the type it shows (ResultSmyle never).
    qint32 TablaX = 0;
    qint32 TablaY = 0;
    qint32 ResultSize = 0;
    QString ResultFontName;
    bool MoreColor = false;
    qint32 ResultColor = -1; // a COLORREF: red in the low byte
    qint32 ResultSmyle = 0;

    // Shows the picker `sMenuType` with its top-left corner `x`, `Y` twips from the owner's
    // client-area origin. The image list of the family's signature is not used.
    void ShowPopMenu(const qint32 &sMenuType, QWidget *hwndOwner, qint32 x, qint32 Y,
                     QObject *Imagelist = nullptr);
    // Moves the current item by New_Index places; past either end it lands on the first or
    // the last item. A sum outside 32 bits raises an overflow.
    void SelectIndex(qint32 New_Index);
    void Acept();

    qint32 currentIndex() const { return CurrentIndex; }
    // The last painting, as shown.
    const QImage &imagen() const { return m_buffer; }
    // The table chooser's caption as last painted.
    const QString &leyendaTabla() const { return m_leyenda; }
    QTimer *Timer1 = nullptr;

    static QColor BlendColor(const QColor &uno, const QColor &otro, int peso);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void mueveYDimensiona(QSize pixeles);
    void Timer1_Timer();
    void sueltaSobre(int x, int y);
    int ultimoItem() const;

    // Painting, one procedure per picker (frmsupermenu_pintura.cpp).
    void pintaMenu(int x, int y);
    void pintaTabla(int x, int y);
    void pintaColores(QPainter &painter, int x, int y);
    void pintaFuentes(QPainter &painter, int x, int y);
    void pintaTamanos(QPainter &painter, int x, int y);
    void pintaMarco(QPainter &painter);
    void rectangulo(QPainter &painter, const Rect &r, const QColor &linea, const QColor &relleno);
    bool resaltado(int i, int x, int y);
    QPainter *comienzaPintura(QPainter &painter);
    void muestraPintura();

    qint32 MenuType = -1;
    qint32 CurrentIndex = -1;
    QList<Rect> ItemRects;
    QStringList ItemTexts;
    QList<qint32> ItemColors;
    QColor HighlightFill;
    QColor m_fondo {252, 252, 249};
    QFont m_fuente;
    QSize m_tamano {154, 140};
    QImage m_buffer;
    QString m_leyenda;
    bool m_activada = false;
};
