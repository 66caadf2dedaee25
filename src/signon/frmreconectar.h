#pragma once

#include <QDialog>

#include <memory>

class VentanaReconexion;

class QLabel;
class QProgressBar;
class QPushButton;

// The small modeless window that shows the reconnection attempts.
class frmReconectar : public QDialog
{
    Q_OBJECT

public:
    explicit frmReconectar(QWidget *parent = nullptr);
    ~frmReconectar() override;

    // The window while it is loaded, else nullptr.
    static frmReconectar *current();

    QLabel *lblMensaje = nullptr;
    QProgressBar *prgIntentos = nullptr;
    QPushButton *CmdReintentar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    bool Cancelar = false;
    bool Reintentar = false;
};

// A loaded frmReconectar as the database object's reconnection series drives it; unloaded
// when the result is destroyed.
std::unique_ptr<VentanaReconexion> cargaFrmReconectar();
