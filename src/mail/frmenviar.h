// `mail/`: the send form and what it sends with (files, settings and tables: README.md here).
// - `FrmEnviar::instancia()`: the one send form; it loads at the first access to a box
//   (`texto`/`setTexto`/`carga`) and `descarga` puts it back.
// - `VerificaeMail` e-mails a voucher's documents; outside a preview it asks nothing, and a
//   document not made stops the e-mail with a failed register row saying why.
// - The login and the send run on a worker thread while the form paints and takes no command
//   but Esc and closing, which ask whether to stop it; the percentage label shows the share
//   sent. A failed or stopped send says what failed (and what went) and leaves the form open
//   with what was typed.
// - The "Para" box keeps 150 characters: a longer list keeps the whole addresses that fit,
//   and the ones left out are told before anything is sent.
// - `EnviaReportePorCorreo`: the print class's mail destination, installed by `app/`.
// - `TzEmail` raises the mail library's numbers; settings come from `[Correo]` of
//   `Instalacion.ini`, nothing compiled in.

#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class Steps;
class TzEmail;
class UtilKep;

namespace ado { struct Error; class Recordset; }

// The send form: one message composed and sent by e-mail (the mail library or the outside
// mail-client program) or as a WhatsApp Web link, every send written to the send register.
// One instance for the whole run (instancia()); it loads at the first access to one of its
// boxes and unloads when it is left, its public variables keeping their values.
class FrmEnviar : public QWidget
{
    Q_OBJECT

public:
    static FrmEnviar &instancia();

    // ---- Public variables, as openers set them -------------------------------------------
    bool EnvioManual = false;
    bool MostrarAntes = false;
    QString ArchivoWeb;
    QString archAdjunto;
    QString TC;
    QString IdComprobante;
    QString Cuenta;
    bool pSilencioso = false;
    QString IdEvento;
    bool pSalir = false;
    bool desdeTablero = false;
    QString nroOt;
    bool seEnvio = false;
    QString pTC;
    QString pIDCPTE;
    QVariant pAutomatico;

    // ---- Controls --------------------------------------------------------------------------
    // txtfields: 0 "De", 1 "Para", 2 "Asunto", 4 "RutaImagen" are QLineEdit, 3 "Mensaje" a
    // QPlainTextEdit. Reading or writing one through texto()/setTexto() loads the form.
    QList<QWidget *> txtfields;
    QString texto(int indice);
    void setTexto(int indice, const QString &valor);
    // The element bound to a data field ("De", "Para", "Asunto", "Mensaje", "RutaImagen").
    QWidget *campo(const QString &dataField) const;

    QLineEdit *txtAttach = nullptr;
    QPushButton *cmdSend = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *CmdConsultar = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *CmdAbrir = nullptr;
    QLineEdit *TxtNombre = nullptr;
    QLineEdit *TxtCargo = nullptr;
    QLineEdit *TxtTelefono = nullptr;
    QGroupBox *Frame5 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QGroupBox *Frame4 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QListWidget *lstStatus = nullptr;
    QLabel *lblProgress = nullptr;
    QCheckBox *ChkAutomatico = nullptr;
    QRadioButton *optMetodoEnvio[2] = {nullptr, nullptr};
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *lblinfo2 = nullptr;
    QLabel *LblMailWSapp = nullptr;
    QGroupBox *frameWhatsapp = nullptr;
    QLineEdit *txtParaWhatsapp = nullptr;
    QPlainTextEdit *txtMensajeWhatsapp = nullptr;
    QPushButton *cmdEnviarWhatsapp = nullptr;
    QPushButton *cmdConsultarContacto = nullptr;
    QPushButton *cmdSalir = nullptr;
    QPushButton *CmdCopiar = nullptr;
    QPushButton *cmdPegar = nullptr;
    QPushButton *CmdBuscar = nullptr;
    QPushButton *cmdAbrirImg = nullptr;
    QLabel *imglogo = nullptr;
    QLabel *PicLogo = nullptr;
    QLabel *lblAviso = nullptr;
    QGroupBox *frmEspera = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;
    UtilKep *UtilKep1 = nullptr;

    bool cargado() const { return m_cargado; }
    // Loads the form when it is not loaded (what the first access to a box does).
    void carga();
    // Shows the form modeless, loading it first when needed.
    void muestra();
    // Leaves the form: Form_Unload, the window closed and the boxes back to their design.
    void descarga();

    // ---- Handlers and methods -------------------------------------------------------------
    void Form_Load();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_Unload();
    void cmdSend_Click();
    void cmdExit_Click();
    void cmdSalir_Click();
    void cmdBrowse_Click();
    void CargaMensaje();

    bool EnviarTzMail();
    void RegistrarEnvio(bool HayError, QString TextoError, const QString &CodigoActivador,
                        bool esWhatsapp);
    void ActualizaContestado(const QString &Usuario, const QString &UIDL,
                             const QString &CuentaEmail);
    void VerificarContacto();
    void GrabarContacto(QString EMail, const QString &CuentaContacto,
                        const QString &NombreCuenta);
    qint32 ObtenerIdContacto(const QString &EMail);
    void EnviarDesdeOutLook();
    static QString DuplicaComillas(const QString &texto);
    void optMetodoEnvio_Click(int Index);
    void uploadAdjuntoWeb(const QString &archivoOriginal, QString &nombreArchivo,
                          QString &extension, bool &MantenerNombre, bool EsContrato,
                          bool EsPresupuesto);
    bool SubirArchivoHTTPS(const QString &sURL, const QString &sRutaArchivo,
                           const QString &sRutaDestino);
    static QString URLEncode(const QString &texto);
    // A percent-encoded name made a file name: "+" a blank when `Force`, each %XX the
    // single-byte character XX, "/" a backslash, then blanks "_" in the result (Value keeps them).
    // A "%" not followed by hexadecimal digits raises a type mismatch.
    static QString GetStringFile(QString &Value, bool &Force);
    // The decoded last part of a web address; empty without a "/".
    static QString NombreArchivoDeUrl(QString &url);
    void UtilKep1_click(const QString &Key);
    void txtfields_LostFocus(int Index);
    void AbrirAdjunto(const QString &QueArchivo, bool MostrarVentana);
    void AsignarFoto(const QString &Imagen);
    void GeneraThumb(QString &Tmp, const QString &id);
    void CmdAbrir_Click();
    void CmdCopiar_Click();
    void Image1_Click();
    void Image2_Click();
    void imglogo_DblClick();
    void CmdBuscar_Click();
    void cmdPegar_Click();
    void CmdConsultar_Click();
    void cmdConsultarContacto_Click();
    void cmdEnviarWhatsapp_Click();

    // The automatic e-mail of a voucher: composed from its type's definition in v_ma_email
    // (or, forced, from defaults), its documents attached, then sent at once or shown modally.
    void VerificaeMail(QString &Cuenta, QString &TC, const QString &IdComprobante,
                       bool &PorPantalla, bool &ForzarEnvio, const QString &eMailFijo);
    // Link mode puts the budget link into the message; document mode produces the voucher's
    // documents, publishes the attachment and fills the message with the link.
    void ObtenerLink(const QString &Sucursal, const QString &Numero, const QString &Letra,
                     bool CambiarLink, QString &Archivo, QString &ArchivoAdjunto);
    static QString LinkPresupuesto(const QString &id, const QString &idc);
    // Every character of `id` among two random digits from 1 to 9, at place k mod 3 of the
    // k-th group of three.
    static QString EncubreId(const QString &id);
    // A ready-made web page for an account: recipients, sender, message, attachment and the
    // style sheet beside it; the form is shown when `Arch` is given.
    void EnviarMail_Especial(const QString &Cuenta, const QString &Arch);
    // Shows the form modally and returns when it is closed or hidden.
    void muestraModal();

    // The sending account loaded at the form's load (the password is never shown).
    QString proveedorCorreo() const { return ProveedorCorreo; }
    QString usuarioCorreo() const { return UsuarioCorreo; }
    QString otroServidor() const { return OtroServidor; }
    QString puertoCorreo() const { return PuertoCorreo; }
    QString autenticacionCorreo() const { return AutenticacionCorreo; }
    QString nombreCorreo() const { return NombreCorreo; }
    QString remitenteCorreo() const { return RemitenteCorreo; }
    QString linkDocumento() const { return LinkDocumento; }
    void setLinkDocumento(const QString &link) { LinkDocumento = link; }
    bool enviando() const { return m_enviando; }
    // The addresses a list too long for the "Para" box left out, until the send asked.
    QStringList paraFuera() const { return m_paraFuera; }
    static constexpr int LargoPara = 150;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FrmEnviar(QWidget *parent = nullptr);
    void construye();
    void construyeBarra();
    void limpiaControles();
    void CargaCuentaCorreo();
    // The success notice; `detalle` adds what the person should know of how it went.
    void AvisoEnvioCorrecto(const QString &detalle = QString());
    // The failure notice; `motivo` says what failed (the account is blamed only without one).
    void AvisoEnvioFallido(const QString &motivo = QString());
    // The failure box (with `MostrarAntes`, or `siempre`) and the register row.
    void MuestraErrorEnvio(const QString &texto, bool siempre = false);
    void MuestraProgreso(qint32 porcentaje);
    void AgregaEstado(const QString &texto);
    void EjecutaBotonWhatsapp(const QString &Key);
    void finComun();
    class EsperaServidor;
    // Runs a blocking call to the mail server off the form's thread, the form painting, saying
    // `estado` and taking no command meanwhile.
    void esperaServidor(const QString &estado, const std::function<void()> &llamada);
    // Esc or closing during a send: asks whether to stop it.
    void preguntaDetener();
    // A stopped send: what went and what not, in a notice and the register.
    void avisoDetenido(const QString &texto);
    // A list too long for the "Para" box keeps its whole addresses that fit.
    void recortaPara();
    // False when the person (or, silent, the register) was told that the "Para" list was cut
    // and the send must not go on.
    bool aceptaParaRecortado();
    void errorDeEnvio(const ado::Error &error);
    bool esPrograma(const QString &nombre) const;
    // The grey texts of the empty contact boxes.
    static inline const QString HintNombre = QStringLiteral("Ingrese el Nombre");
    static inline const QString HintCargo = QStringLiteral("Ingrese el Cargo");
    static inline const QString HintCelular = QStringLiteral("Ingrese el Celular");
    void hintAlEntrar(QLineEdit *caja, const QString &hint);
    void hintAlSalir(QLineEdit *caja, const QString &hint);
    bool esPresupuestoConLink() const;
    void componeCorreo(bool forzado, const QString &eMailFijo, const ado::Recordset *definicion,
                       Steps &pasos);

    QString ProveedorCorreo;
    QString UsuarioCorreo;
    QString PasswordCorreo;
    QString AutenticacionCorreo;
    QString NombreCorreo;
    QString OtroServidor;
    QString PuertoCorreo;
    QString RemitenteCorreo;
    QString CuerpoHtml;
    QString LinkDocumento;
    QString ValorLinkPresupuesto;
    bool m_cargado = false;
    bool m_cargando = false;
    bool m_enviando = false;
    bool m_registrado = false; // the current send has written its row
    TzEmail *m_correo = nullptr; // the library send under way
    bool m_preguntando = false;
    QString m_paraAnterior;
    QStringList m_paraFuera;
};
