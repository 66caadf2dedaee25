#pragma once

#include "gridhost/gridhostwindow.h"

// The contact list, the program's main window: MA_VINCULARI in the paged grid, marks, and the
// commands of the grid's third toolbar. Closing it ends the program.
class FrmPrincipalVinculari : public GridHostWindow
{
    Q_OBJECT

public:
    explicit FrmPrincipalVinculari(QWidget *parent = nullptr);

    // The command of a toolbar key (case ignored).
    void comando(const QString &clave) override;

protected:
    void abrirFilaActual() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void nuevo();
    void mapa();
    void mail();
};

// The single instance, created (and loaded) on first use.
FrmPrincipalVinculari &listaContactos();
