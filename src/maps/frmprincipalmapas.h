// The map rows window pages `VT_PARA_MAPAS` on `IdMapa`, the view's unique row key (code and
// branch; schema/180_mapas.sql: an account's address in its `MA_CUENTASADIC` row, its branches'
// in `MA_CUENTAS_SUCURSALES`); its "MAPA" counts only the rows the map window added.
//
// The map rows window's "MAPA" numbers the map list once, after its last row
// (`FrmMapa::numeraAlAgregar`), as the contact list's map and the import do.

#pragma once

#include "gridhost/gridhostwindow.h"

// The map rows window: VT_PARA_MAPAS in the paged grid; its "MAPA" command hands every row of
// the page to the map window. Closing it closes only this window.
class FrmPrincipalMapas : public GridHostWindow
{
    Q_OBJECT

public:
    // The single instance, created (and loaded) on first use.
    static FrmPrincipalMapas &instancia();
    static bool cargada();

    // The command of a toolbar key (case ignored).
    void comando(const QString &clave) override;

    // The rows the last "MAPA" added to the map window.
    int agregadas() const { return m_agregadas; }

protected:
    void closeEvent(QCloseEvent *event) override;
    int manejaError(const ado::Error &error, const QString &rutina) override;

private:
    explicit FrmPrincipalMapas(QWidget *parent = nullptr);
    void mapa();

    int m_agregadas = 0;
};
