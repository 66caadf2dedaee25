#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace skin {
class SkinFramework;
}

// The notice shown while data is received: a title, an information line, the progress text and
// a bar. One instance, created hidden on first use; whoever wants it seen shows it.
class FrmNotificacionRecepcioon : public QWidget
{
    Q_OBJECT

public:
    static FrmNotificacionRecepcioon &instance();

    // Gives `formulario` the skin chosen for the current user and database in the shared INI
    // file, through its "SkinFramework1". Never fails: a step that cannot be done is passed over.
    void CargarSkin(QWidget *formulario);

    QLabel *LblTitulo = nullptr;
    QLabel *LblInfo = nullptr;
    QLabel *LblProgreso = nullptr;
    QProgressBar *pb = nullptr;
    skin::SkinFramework *SkinFramework1 = nullptr;

private:
    explicit FrmNotificacionRecepcioon(QWidget *parent = nullptr);
};
