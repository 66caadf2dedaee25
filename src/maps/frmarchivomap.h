// Outside address files: `FrmArchivoMap` (a `QDialog`, shown through `lookup::muestraModal`) and
// the pure rules in `origenmapa.h` (connection text by file type, table-list filter, the mapping
// statement, maintenance codes). `gCnnMapas()` is an `ado::Connection` that registers the file
// engine on first use.

#pragma once

#include <QDialog>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

// "Seleccione el Archivo Origen": where the user points the map window at an outside address
// file, previews a table of it, maps its columns to the seven address fields and gets the
// SELECT that returns them. Every choice is kept in the configuration store ("Mapas_…").
class FrmArchivoMap : public QDialog
{
    Q_OBJECT

public:
    explicit FrmArchivoMap(QWidget *parent = nullptr);

    // True after "Aceptar", False after "Cancelar", invalid when closed otherwise.
    QVariant Aceptar;

    void ConectarProveedor(bool NoCerrar, bool OtraOpcionCnn);
    void GrabarConfig();
    void Leerconfig();
    void LeerConfigCampos();

    void CmdBuscar_Click();
    void CmdCambiarODBC_Click();
    void cmbTabla_Click();
    void CmdProbarLectura_Click();
    void CmdGenerarSQL_Click();
    void CmdAceptar_Click();
    void CmdCancelar_Click();

    // txtfields(0) "Tabla", (1) "ODBC", (2) "SqlPrevio"; (3) "Sentencia" is the statement box.
    QLineEdit *txtRuta = nullptr;
    QPlainTextEdit *txtConexion = nullptr;
    QLineEdit *txtSqlPrevio = nullptr;
    QPlainTextEdit *txtSentencia = nullptr;
    QComboBox *cmbTabla = nullptr;
    QComboBox *CmbCampos[7] = {};
    QTableWidget *MSFlexGrid2 = nullptr;
    QTabWidget *tabs = nullptr;
    QPushButton *CmdBuscar = nullptr;
    QPushButton *CmdCambiarODBC = nullptr;
    QPushButton *CmdGenerarSQL = nullptr;
    QPushButton *CmdProbarLectura = nullptr;
    QPushButton *CmdAceptar = nullptr;
    QPushButton *CmdCancelar = nullptr;

private:
    void construir();
    void ListarTablas(const QString &extension);

    bool DesdeBuscar = false;
};
