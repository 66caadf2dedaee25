#pragma once

#include <QDialog>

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
