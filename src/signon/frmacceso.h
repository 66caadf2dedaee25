#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The connection dialog "Control de Acceso": server, database, platform, user and password,
// the registered connections of BASES.TXT, registering a connection and a desktop shortcut.
// Callers fill the boxes, show it modally and read Aceptar and the boxes; it connects nothing
// itself except while registering.
class frmAcceso : public QDialog
{
    Q_OBJECT

public:
    explicit frmAcceso(QWidget *parent = nullptr);

    // True after "Conectar", False after "Cancelar" (or the close box).
    bool Aceptar = false;

    // The loading step (list filled, first entry chosen, cue texts, the common look), once per
    // showing: hiding the dialog unloads it, keeping its state.
    void Cargar();

    void llenarlist();
    void DatosBase(const QString &nombre);
    void AsignarDatosBase();
    void RegistrarBases();
    bool ExisteBaseDeDatos(const QString &Servidor, const QString &Dbname,
                           const QString &Usuario, const QString &Password,
                           const QString &Proveedor);
    void MensajeInicial(QLineEdit *ObjTxt);
    bool EjecutarCmdRegDB(const QString &Archivo, QString &ErrDevuelto);

    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void lstBases_Click();
    void lstBases_DblClick();
    void Label8_Click();

    // What a look-up found (empty until one finds a record).
    QString servidorEncontrado() const { return m_servidorEncontrado; }
    QString baseEncontrada() const { return m_baseEncontrada; }

    // The family's ODBC registration program, in the program folder.
    static QString programaRegistroODBC();

    // Controls: callers read and write them by these names.
    QLineEdit *TxtUserId = nullptr;
    QLineEdit *TxtUserPassword = nullptr;
    QLineEdit *TxtDbName = nullptr;
    QLineEdit *TxtServidor = nullptr;
    QLineEdit *TxtPuerto = nullptr;
    QComboBox *CboPlataformaDB = nullptr;
    QListWidget *lstBases = nullptr;
    QPushButton *bcAceptar = nullptr;
    QPushButton *bcCancelar = nullptr;
    QPushButton *CmdRegistrar = nullptr;
    QPushButton *CmdLineaComando = nullptr;
    QLabel *Label8 = nullptr;
    QFrame *framAcceso = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void reject() override;

private:
    void construir();
    void registrar();
    bool valoresRegistrables();

    QString m_servidorEncontrado;
    QString m_baseEncontrada;
    QString m_puerto;
    bool m_cargado = false;
};
