#pragma once

#include <QDialog>
#include <QImage>

class PictureBox;

// Shows one picture file reduced in proportion to fit the window (never enlarged) and centred.
// The caller sets pImagen (also the caption), shows the window modally and deletes it.
class FrmImgNew : public QDialog
{
    Q_OBJECT

public:
    FrmImgNew();

    QString pImagen;
    PictureBox *Picture1 = nullptr;
    // The loaded picture, kept for redrawing.
    QImage Image1;

    // Paints Img1 into Destino fitted and centred; a null picture leaves Destino untouched.
    void Escalar_Imagen(const QImage &Img1, PictureBox *Destino);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Activate();

    bool m_activada = false;
};
