// `maps/` — the map window `FrmMapa` (one instance, `FrmMapa::instancia()`; closing deletes it,
// so the next use loads afresh and runs the start-up again, through a hook tests replace):
// layout, load, the list and its operations in `frmmapa.cpp`; the page commands and the export
// in `frmmapa_paginas.cpp`; the look-up in `frmmapa_consulta.cpp`; the import in
// `frmmapa_importar.cpp`. The list (`lvwDB`, a `QTreeWidget`) is kept sorted by the window
// itself (a new row placed by binary search on the sort column, re-sorts stable, case ignored),
// so writing a row's other columns never moves it; row keys live in a set. The order column is
// right-aligned to four characters so that it sorts as numbers. An import renumbers once at its
// end, not after every row.

#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The map window: a list of addresses, always sorted, turned into web map pages opened in the
// desktop's browser (markers from the template, a driving route, the geocoding page). One
// instance (formMapa()); closing it unloads it, and the next use starts with an empty list.
class FrmMapa : public QWidget
{
    Q_OBJECT

public:
    // The single instance, created and loaded on first use.
    static FrmMapa &instancia();
    static bool cargada();

    // When true, adds, removals, column sorts and the import leave the marker and order
    // columns as they are.
    bool noAsignaOrdinal = false;

    QString ArchivoMapa;
    QString ArchivoModelo;
    QString ArchivoError;
    qint32 AnchoPantalla = 0;
    qint32 AltoPantalla = 0;

    void AgregaCuenta(const QString &Cta, const QString &Suc, const QString &marcador,
                      const QString &Direccion, const QString &nombre, const QString &CodPostal,
                      const QString &Localidad, const QString &Provincia, const QString &Pais);
    void CmdGenera_Click();
    void CmdGeneraRuta_Click();
    void CmdGeneraUno_Click();
    void AsignarOrdinal();
    void InicializaListView();
    void CmdConsultar();
    int IndexColLista(const QString &nombre) const;

    // The list commands.
    void CmdQuita_Click();
    void CmdLimpiar_Click();
    void cmdSubir_Click();
    void cmdBajar_Click();
    void imgAgregar_Click();
    void CmdExcel_Click();
    void CmdLeer_Click();
    // A click on a column header.
    void ordenarPorColumna(int columna);

    // The column the list is sorted on.
    int columnaOrden() const { return m_columnaOrden; }

    // The contact list's map: each account's address added, the window shown and the marker
    // page written and opened.
    static void mapaDeCuentas(const QStringList &cuentas);

    // Off while a caller hands over many rows: each add then leaves the numbers alone, and
    // turning it back on numbers the whole list once (unless noAsignaOrdinal).
    void numeraAlAgregar(bool numera);

    QTreeWidget *lvwDB = nullptr;
    QLineEdit *txtDetalle = nullptr;
    QLineEdit *TxtMensaje = nullptr;
    QComboBox *CmbIcono = nullptr;
    QLineEdit *TxtOrigen = nullptr;
    QLineEdit *TxtDestino = nullptr;
    QLineEdit *TxtDireccion = nullptr;
    QCheckBox *ChkRecorrido = nullptr;
    PanelStatusBar *sbStatusBar = nullptr;
    QPushButton *CmdGenera = nullptr;
    QPushButton *CmdGeneraRuta = nullptr;
    QPushButton *CmdGeneraUno = nullptr;
    QPushButton *CmdBuscar = nullptr;
    QPushButton *imgAgregar = nullptr;
    QPushButton *CmdQuita = nullptr;
    QPushButton *CmdLimpiar = nullptr;
    QPushButton *cmdSubir = nullptr;
    QPushButton *cmdBajar = nullptr;
    QPushButton *CmdExcel = nullptr;
    QPushButton *CmdLeer = nullptr;
    QPushButton *cmdSalir = nullptr;
    // The address box that last had the focus: the look-up's target.
    QLineEdit *ControlActivo = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    explicit FrmMapa(QWidget *parent = nullptr);
    void construir();
    void Form_Load();
    // Adds a row whose own text is `nombre`, placed by the sort; its other columns are empty.
    QTreeWidgetItem *nuevaFila(const QString &nombre);
    void ordenar();
    int filaSeleccionada() const;   // from 1; 0 when none
    void seleccionaFila(int fila);
    void MueveItem(int tecla);
    // The page folder: the per-user data folder (the temporary folder when that cannot be
    // written), ending with a separator.
    QString carpetaPaginas() const;
    void preparaPagina(const QString &nombre);
    void abrePagina();
    void importar();

    int m_columnaOrden = 0;
    bool m_renumeraAlAgregar = true;
    QSet<QString> m_claves;   // the row keys in use
    QTreeWidgetItem *ItemActual = nullptr;
};
