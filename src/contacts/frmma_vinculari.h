// `frmMA_VINCULARI` (one instance, `formContacto()`): layout, load, reset and keys in
// `frmma_vinculari.cpp`; commands and the record in `frmma_vinculari_registro.cpp`; linked
// accounts in `frmma_vinculari_cuentas.cpp`; box checks and look-ups in
// `frmma_vinculari_campos.cpp`; the range check and the "Otros" buttons in
// `frmma_vinculari_rangos.cpp`. Boxes carry `DataField` and `Tag` as dynamic properties, bound
// from the form's table of rows (`fieldtable::Row`).
//
// Saving: the row, the links (`GrabarClientesRelacionados`) and `CuentaRel` (the last listed
// account, written with the row) go in one transaction on the main connection; the row and the
// links are replicated only after the commit, the key as a numeric literal and account codes as
// `DB_Dll::textLiteral`. A failure rolls back, shows `MensajeErrorGrabacion` with the server's
// reasons, keeps the form as typed (Retry saves again); a duplicate key puts the next free
// number into box 0. While saving an existing contact the form keeps the row as it read it, so a
// change made meanwhile by someone else fails the update (optimistic check) instead of being
// overwritten; a new contact whose number was stored by someone else meanwhile gets the next
// free number instead of overwriting that contact. Delete removes the loaded row (whatever box 0
// holds), and only one that exists. New numbers are above both `MA_VINCULARI` and
// `MA_VINCULARI_CUENTAS`, so a new contact never inherits links left by a deleted one. QUITAR
// deletes the link and sets `CuentaRel` to what a save would set from the links left (the last
// stored, none when none is left) in one transaction, through `RsContacto`, and replicates both.
// Every write (Grabar, its links, QUITAR, Borrar) is checked against the row the boxes show
// (QUITAR and Borrar through `requireUnchanged`), and a save does not put back a link it read
// that another user removed since. What stops a write (another user's change or delete, the
// database busy past the command's time-out, a database that may only be read) is told by one
// place, `impedimento.h`; the wait cursor shows while a write waits, and what was typed stays.
// After a rollback the row is read again only when the form's own write of it went with it, so
// it is never re-read under boxes not reloaded with it; a loaded row deleted by another user is
// created again only when the person says so.
//
// `MA_VINCULARI.IdContacto` is `INTEGER PRIMARY KEY`: explicit numbers are kept and an insert
// without one gets the next.

#pragma once

#include "platform/ado/recordset.h"
#include "replication/operacion.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

class CodeSearchPort;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class UtilKep;

// The contact edit form: one row of MA_VINCULARI in boxes bound to its columns (the box's
// "DataField" property; "Tag" names the table a box's code is looked up in), the contact's
// linked accounts, and the commands of its command bar. One instance at a time (formContacto()).
//
// Saving writes the row, the links and CuentaRel in one local transaction and replicates them
// after the commit; a failure keeps what was typed.
class frmMA_VINCULARI : public QWidget
{
    Q_OBJECT

public:
    explicit frmMA_VINCULARI(QWidget *parent = nullptr);
    ~frmMA_VINCULARI() override;

    // ---- Public variables ----------------------------------------------------------------
    bool DesdePlanilla = false;
    QString CuentaRel;
    QString Contacto;

    // ---- Controls ------------------------------------------------------------------------------
    QList<QWidget *> txtFields;        // QLineEdit, box 14 a QPlainTextEdit
    QList<QLabel *> lblLabels;
    QList<QLabel *> lblDetalle;
    QList<QCheckBox *> ChkFields;
    QList<QPushButton *> CmdOtros;
    QTabWidget *SSTab1 = nullptr;
    QTreeWidget *LstClientes = nullptr;
    QToolBar *Toolbar2 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QToolBar *Toolbar1 = nullptr;
    UtilKep *UtilKep1 = nullptr;
    CodeSearchPort &BusquedaCodigo1() { return *m_busqueda; }

    // ---- Public members ------------------------------------------------------------------------
    void CargarText();
    void CargarList();
    void Inicializa();
    void Encolumnar();
    void CargarCliente(const QString &Codigo);
    void TxtFields_KeyDown(int Index, int &KeyCode, int Shift);
    void UtilKep1_click(const QString &BTag);
    // Stores the listed links of the number in box 0 (inside the save's transaction).
    void GrabarClientesRelacionados();
    void InicializaDetalle();
    void CampoValida(QWidget *Texto);
    bool ValidaRangoVistas(const QString &Cuenta, const QString &Vista);
    void DetalleOn(bool Off);
    // The contact list's way in: the number into box 0, then its check.
    void abrirContacto(const QString &numero);

    // Box texts and their bound fields.
    QString texto(int i) const;
    void ponerTexto(int i, const QString &t);
    // The index of the box bound to `campo` (case ignored); -1 when none is.
    int IndiceCampo(const QString &campo) const;

    // State the tests and the list look at.
    bool modoNuevo() const { return ModoNuevo; }
    bool modoModificar() const { return ModoModificar; }
    bool hayError() const { return HayError; }
    int campoActual() const { return CampoActual; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Layout (frmma_vinculari.cpp).
    void crearControles();
    void Form_Load();
    void PreparaCajas();
    void Form_Unload();
    bool Form_KeyDown(int KeyCode);
    void Toolbar1_Click(int boton);
    void CmdOtros_Click(int Index);

    // Commands and the record (frmma_vinculari_registro.cpp).
    void nuevo();
    void borrar();
    void grabar();
    void cancelar();
    // The question before a contact being edited is dropped; true on Yes.
    bool abandonaCarga();
    bool ValidaDatos();
    void CargarRegistro();
    void GrabarRegistro();
    // What one attempt at writing the row and its links came to; on a failure the transaction
    // has rolled back.
    struct Escritura
    {
        bool hecha = false;
        ado::Error error;
        QString campo;               // the field being stored when it failed
        bool filaEscrita = false;    // the row had been written (and went with the rollback)
        bool claveDuplicada = false;
    };
    Escritura escribirRegistro();
    // After a rollback: the loaded row read again as the database holds it, so that the next
    // update is checked against what is stored.
    void releerFila();
    void borrarRegistro();
    qint64 proximoNumero() const;
    void Generar();

    // Linked accounts (frmma_vinculari_cuentas.cpp).
    void Toolbar2_Click(const QString &clave);
    void agregarCuenta();
    void quitarCuenta();
    // Removes the stored link and refiles the contact, in one transaction; false when it did
    // not go through (the person was told why).
    bool quitarEnlace(qint64 numero, const QString &cuenta);
    // The accounts stored as linked to contact `numero`, in the order read.
    QStringList cuentasGuardadas(qint64 numero) const;
    void replicarEnlaces(qint64 numero);
    void ofrecerCuentaRel(qint64 numero);
    QString ultimaCuentaListada() const;

    // Field checks and look-ups (frmma_vinculari_campos.cpp).
    void cajaGotFocus(int i);
    void cajaLostFocus(int i);
    void cajaKeyUp(int i, int KeyCode);
    void cajaMouseDown(int i, int Button);
    void pasaSiguiente(QWidget *caja);
    void validaNumero(const QString &valor);
    void ValidaCodigo(const QString &campo, QString &mensaje);
    void ConsultaCampo();
    void BusquedaCodigo1_CodigoSeleccionado();
    void BusquedaCodigo1_LostFocus();
    void mostrarMensaje(QWidget *Texto, QString &mensaje);
    void mensajeNumeroOcupado(const QString &numero, bool grabadoPorOtro);
    void mensajeOtroContacto(const QString &numero);
    // The loaded contact was deleted by another user: true when it is to be created again.
    bool recreaBorrado(const QString &numero);
    // The contact whose links the list shows and QUITAR removes: the loaded one, else box 0's.
    bool numeroEnlaces(qint64 *numero) const;

    ado::Recordset RsContacto;
    bool ModoNuevo = false;
    bool ModoModificar = false;
    bool ModoBorrar = false;
    bool ValidacionCompleta = false;
    bool HayError = false;
    int CampoActual = 0;
    QString NombreTabla = QStringLiteral("MA_VINCULARI");
    bool CuentaRelQuitada = false;
    QWidget *CajaConsulta = nullptr;
    QString TipoLista;
    // The number of the row RsContacto holds; -1 when it holds none.
    qint64 m_cargado = -1;
    // The number a new contact was accepted under (Enter on box 0); -1 when none was.
    qint64 m_nuevoAceptado = -1;
    // The links the last save stored: account code and replication operation.
    QList<QPair<QString, replica::Operacion>> m_enlacesGuardados;
    std::unique_ptr<CodeSearchPort> m_busqueda;
    // The box the code-search box was opened over; -1 before the first opening.
    int m_cajaBusqueda = -1;
    // A code chosen in the code-search box is being handed to its box.
    bool m_eligiendo = false;
    // Keys pressed in a box as typing (no Ctrl, Alt or Meta held as they went down) and not yet
    // released there: (box index, Qt key).
    QSet<std::pair<int, int>> m_pulsadas;
};

// The single instance, created on first use; its unload releases it.
frmMA_VINCULARI &formContacto();
bool formContactoExiste();
