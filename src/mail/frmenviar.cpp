#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornsistema.h"
#include "controls/commandbar/utilkep.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "mail/emailaux.h"
#include "mail/exportareporte.h"
#include "mail/instalacioncorreo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "settings/vornini.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace {

const QString Hotmail = QStringLiteral("Hotmail");

template<typename W>
W *control(W *w, const char *nombre, double left, double top, double width, double height)
{
    w->setObjectName(QString::fromLatin1(nombre));
    w->setGeometry(twips::rect(left, top, width, height));
    return w;
}

QLabel *etiqueta(QWidget *padre, const QString &texto, double left, double top, double width,
                 double height = 255)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(twips::rect(left, top, width, height));
    return l;
}

bool esSi(const QString &valor)
{
    return valor.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

} // namespace

FrmEnviar &FrmEnviar::instancia()
{
    // Widgets must not outlive the application: created once, never destroyed.
    static FrmEnviar *unica = new FrmEnviar;
    return *unica;
}

FrmEnviar::FrmEnviar(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    construye();
}

void FrmEnviar::construye()
{
    setObjectName(QStringLiteral("FrmEnviar"));
    setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
    resize(twips::toPixels(10080), twips::toPixels(10635));

    // The bar holds its six items with their captions; the method frame stands beside it, so
    // that both fit above the WhatsApp frame's fixed top.
    UtilKep1 = control(new UtilKep(this), "UtilKep1", 0, 0, 5880, 900);
    connect(UtilKep1, &UtilKep::click, this, [this](const QString &key) { UtilKep1_click(key); });

    Frame1 = control(new QGroupBox(QStringLiteral("Método de envío"), this), "Frame1", 5940, 45,
                     4020, 1215);
    ChkAutomatico = control(new QCheckBox(QStringLiteral("ENVIO AUTOMATICO"), Frame1),
                            "ChkAutomatico", 150, 330, 2600, 330);
    ChkAutomatico->setToolTip(QStringLiteral("No pide confirmacion"));
    optMetodoEnvio[0] = control(new QRadioButton(QStringLiteral("Email"), Frame1),
                                "optMetodoEnvio", 150, 780, 1000, 330);
    optMetodoEnvio[1] = control(new QRadioButton(QStringLiteral("Whatsapp"), Frame1),
                                "optMetodoEnvio", 1750, 780, 1400, 330);
    optMetodoEnvio[0]->setProperty("Index", 0);
    optMetodoEnvio[1]->setProperty("Index", 1);
    optMetodoEnvio[0]->setChecked(true);
    Image2 = control(new QLabel(QStringLiteral("✉"), Frame1), "Image2", 1180, 765, 400, 360);
    Image1 = control(new QLabel(QStringLiteral("☏"), Frame1), "Image1", 3180, 765, 400, 360);
    for (QLabel *icono : {Image1, Image2})
        icono->installEventFilter(this);
    connect(optMetodoEnvio[0], &QRadioButton::clicked, this, [this] { optMetodoEnvio_Click(0); });
    connect(optMetodoEnvio[1], &QRadioButton::clicked, this, [this] { optMetodoEnvio_Click(1); });
    lblinfo2 = control(new QLabel(QStringLiteral("USA OUTLOOK "), this), "lblinfo2", 120, 960,
                       1800, 300);
    LblMailWSapp = control(new QLabel(QStringLiteral("..."), this), "LblMailWSapp", 2040, 960,
                           3800, 300);

    // E-mail layout.
    Frame5 = control(new QGroupBox(QStringLiteral("Datos de email"), this), "Frame5", 120, 1560,
                     9840, 1700);
    Frame5->setProperty("Index", 0);
    const char *campos[] = {"De", "Para", "Asunto", "Mensaje", "RutaImagen"};
    for (int i = 0; i < 5; ++i) {
        QWidget *caja = nullptr;
        if (i == 3) {
            auto *texto = new QPlainTextEdit;
            texto->setFont(QFont(QStringLiteral("Arial"), 10));
            texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            caja = texto;
        } else {
            auto *linea = new QLineEdit;
            // "Para" is held to its length by recortaPara, which keeps whole addresses.
            if (i != 1)
                linea->setMaxLength(i == 2 ? 250 : LargoPara);
            else
                connect(linea, &QLineEdit::textChanged, this, &FrmEnviar::recortaPara);
            caja = linea;
        }
        caja->setObjectName(QStringLiteral("txtfields"));
        caja->setProperty("Index", i);
        caja->setProperty("DataField", QString::fromLatin1(campos[i]));
        caja->installEventFilter(this);
        txtfields.append(caja);
    }
    etiqueta(Frame5, QStringLiteral(" De:"), 120, 330, 700);
    txtfields[0]->setParent(Frame5);
    txtfields[0]->setGeometry(twips::rect(840, 300, 4800, 315));
    txtfields[0]->setStyleSheet(QStringLiteral("QLineEdit { background: #E0E0E0; }"));
    etiqueta(Frame5, QStringLiteral("Para:"), 120, 750, 700);
    txtfields[1]->setParent(Frame5);
    txtfields[1]->setGeometry(twips::rect(840, 720, 4800, 315));
    CmdConsultar = control(new QPushButton(QStringLiteral("[F5] Consultar"), Frame5),
                           "CmdConsultar", 840, 1140, 1600, 375);
    cmdSend = control(new QPushButton(QStringLiteral("[F2] Enviar Email"), Frame5), "cmdSend",
                      2500, 1140, 1800, 375);
    cmdExit = control(new QPushButton(QStringLiteral("[ESC] Salir"), Frame5), "cmdExit", 4350,
                      1140, 1300, 375);
    etiqueta(Frame5, QStringLiteral("Contacto"), 5900, 60, 1500);
    TxtNombre = control(new QLineEdit(Frame5), "TxtNombre", 5900, 300, 3800, 315);
    TxtCargo = control(new QLineEdit(Frame5), "TxtCargo", 5900, 720, 3800, 315);
    TxtTelefono = control(new QLineEdit(Frame5), "TxtTelefono", 5900, 1140, 3800, 315);
    TxtNombre->setToolTip(QStringLiteral("Nombre del contacto"));
    TxtCargo->setToolTip(QStringLiteral("Cargo"));
    TxtTelefono->setToolTip(QStringLiteral("Telefono"));
    for (QLineEdit *caja : {TxtNombre, TxtCargo, TxtTelefono})
        caja->installEventFilter(this);

    Frame3 = control(new QGroupBox(QStringLiteral("Mensaje"), this), "Frame3", 120, 3280, 9840,
                     6500);
    etiqueta(Frame3, QStringLiteral("Asunto:"), 120, 270, 800);
    txtfields[2]->setParent(Frame3);
    txtfields[2]->setGeometry(twips::rect(960, 240, 8760, 315));
    txtfields[3]->setParent(Frame3);
    txtfields[3]->setGeometry(twips::rect(120, 600, 9600, 5460));
    WebBrowser1 = control(new QTextBrowser(Frame3), "WebBrowser1", 120, 1920, 9600, 4140);
    WebBrowser1->setAcceptDrops(false);
    etiqueta(Frame3, QStringLiteral("Adjunto:"), 120, 6130, 800);
    txtAttach = control(new QLineEdit(Frame3), "txtAttach", 960, 6100, 6200, 315);
    txtAttach->setProperty("DataField", QStringLiteral("Adjunto"));
    cmdBrowse = control(new QPushButton(QStringLiteral("Agregar"), Frame3), "cmdBrowse", 7260,
                        6080, 1150, 360);
    cmdBrowse->setToolTip(QStringLiteral("Buscar"));
    CmdAbrir = control(new QPushButton(QStringLiteral("Abrir"), Frame3), "CmdAbrir", 8500, 6080,
                       1200, 360);

    Frame4 = control(new QGroupBox(QStringLiteral("Estado"), this), "Frame4", 120, 9800, 9840,
                     760);
    lstStatus = control(new QListWidget(Frame4), "lstStatus", 120, 230, 8600, 450);
    lblProgress = control(new QLabel(QStringLiteral("%"), Frame4), "lblProgress", 8800, 280, 900,
                          300);

    // WhatsApp layout.
    frameWhatsapp = control(new QGroupBox(QStringLiteral("Datos de Whatsapp"), this),
                            "frameWhatsapp", 120, 1320, 9840, 8100);
    etiqueta(frameWhatsapp, QStringLiteral("Para:"), 120, 330, 700);
    txtParaWhatsapp = control(new QLineEdit(frameWhatsapp), "txtParaWhatsapp", 840, 300, 4000,
                              315);
    cmdConsultarContacto = control(new QPushButton(QStringLiteral("[F5] Consultar"),
                                                   frameWhatsapp),
                                   "cmdConsultarContacto", 4950, 280, 1800, 375);
    etiqueta(frameWhatsapp,
             QStringLiteral("Mensaje : (Recuerde que tambien puede copiar el mensaje y pegarlo en "
                            "un whatsapp)"),
             120, 780, 9500);
    txtMensajeWhatsapp = control(new QPlainTextEdit(frameWhatsapp), "txtMensajeWhatsapp", 120,
                                 1080, 9600, 3300);
    CmdCopiar = control(new QPushButton(QStringLiteral("Copiar mensaje"), frameWhatsapp),
                        "CmdCopiar", 120, 4480, 1900, 375);
    CmdCopiar->setToolTip(QStringLiteral("copiar el mensaje a memoria"));
    lblAviso = control(new QLabel(QStringLiteral("COPIADO"), frameWhatsapp), "lblAviso", 2100,
                       4520, 1200, 300);
    lblAviso->hide();
    etiqueta(frameWhatsapp, QStringLiteral("Si lo desea, puede pegar una imagen."), 120, 5000,
             5200);
    etiqueta(frameWhatsapp,
             QStringLiteral("Al pegar o buscar una imagen, se adjuntara automáticamente al "
                            "mensaje."),
             120, 5280, 9400);
    cmdPegar = control(new QPushButton(QStringLiteral("Pegar imagen"), frameWhatsapp), "cmdPegar",
                       120, 5640, 1600, 375);
    CmdBuscar = control(new QPushButton(QStringLiteral("Buscar"), frameWhatsapp), "CmdBuscar",
                        1800, 5640, 1200, 375);
    cmdAbrirImg = control(new QPushButton(QStringLiteral("Abrir"), frameWhatsapp), "cmdAbrirImg",
                          3080, 5640, 1200, 375);
    cmdAbrirImg->setToolTip(QStringLiteral("Abrir URL"));
    txtfields[4]->setParent(frameWhatsapp);
    txtfields[4]->setGeometry(twips::rect(120, 6120, 6300, 315));
    imglogo = control(new QLabel(frameWhatsapp), "imglogo", 6600, 5700, 1500, 1400);
    imglogo->hide();
    imglogo->installEventFilter(this);
    PicLogo = control(new QLabel(frameWhatsapp), "PicLogo", 6600, 5700, 3100, 1600);
    PicLogo->setAlignment(Qt::AlignCenter);
    PicLogo->setFrameShape(QFrame::Box);
    PicLogo->installEventFilter(this);
    cmdEnviarWhatsapp = control(new QPushButton(QStringLiteral("[F2] Enviar Mensaje"),
                                                frameWhatsapp),
                                "cmdEnviarWhatsapp", 3200, 7400, 2200, 420);
    cmdSalir = control(new QPushButton(QStringLiteral("[ESC] Salir"), frameWhatsapp), "cmdSalir",
                       5500, 7400, 1900, 420);
    frameWhatsapp->hide();

    frmEspera = control(new QGroupBox(this), "frmEspera", 120, 1920, 6000, 1500);
    etiqueta(frmEspera, QStringLiteral("Aguarde por favor"), 240, 200, 5000);
    etiqueta(frmEspera, QStringLiteral("SUBIENDO ARCHIVO"), 240, 520, 5000);
    etiqueta(frmEspera,
             QStringLiteral("Al enviar mensaje, el sistema pedirá que tenga abierto WhatsApp Web"),
             240, 840, 5600, 500)
        ->setWordWrap(true);
    frmEspera->hide();

    connect(cmdSend, &QPushButton::clicked, this, &FrmEnviar::cmdSend_Click);
    connect(cmdExit, &QPushButton::clicked, this, &FrmEnviar::cmdExit_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &FrmEnviar::cmdSalir_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &FrmEnviar::cmdBrowse_Click);
    connect(CmdAbrir, &QPushButton::clicked, this, &FrmEnviar::CmdAbrir_Click);
    connect(CmdConsultar, &QPushButton::clicked, this, &FrmEnviar::CmdConsultar_Click);
    connect(cmdConsultarContacto, &QPushButton::clicked, this,
            &FrmEnviar::cmdConsultarContacto_Click);
    connect(cmdEnviarWhatsapp, &QPushButton::clicked, this, &FrmEnviar::cmdEnviarWhatsapp_Click);
    connect(CmdCopiar, &QPushButton::clicked, this, &FrmEnviar::CmdCopiar_Click);
    connect(cmdPegar, &QPushButton::clicked, this, &FrmEnviar::cmdPegar_Click);
    connect(CmdBuscar, &QPushButton::clicked, this, &FrmEnviar::CmdBuscar_Click);
    connect(cmdAbrirImg, &QPushButton::clicked, this, &FrmEnviar::imglogo_DblClick);

    // The form sees its keys before its boxes do.
    for (int tecla : {int(Qt::Key_F2), int(Qt::Key_F5), int(Qt::Key_Escape)}) {
        auto *atajo = new QShortcut(QKeySequence(tecla), this);
        atajo->setContext(Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, this, [this, tecla] { Form_KeyDown(tecla, 0); });
    }
}

QString FrmEnviar::texto(int indice)
{
    carga();
    QWidget *caja = txtfields.value(indice);
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        return linea->text();
    // The body keeps the CR LF line ends of a Windows text box.
    if (auto *texto = qobject_cast<QPlainTextEdit *>(caja))
        return texto->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return QString();
}

void FrmEnviar::setTexto(int indice, const QString &valor)
{
    carga();
    // A new list: what an earlier one left out is no longer in question, and no character of
    // it is taken for one typed.
    if (indice == 1) {
        m_paraFuera.clear();
        m_paraAnterior.clear();
    }
    QWidget *caja = txtfields.value(indice);
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        linea->setText(valor);
    else if (auto *texto = qobject_cast<QPlainTextEdit *>(caja))
        texto->setPlainText(
            QString(valor).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QWidget *FrmEnviar::campo(const QString &dataField) const
{
    for (QWidget *caja : txtfields) {
        if (caja->property("DataField").toString().compare(dataField, Qt::CaseInsensitive) == 0)
            return caja;
    }
    return nullptr;
}

void FrmEnviar::carga()
{
    if (m_cargado || m_cargando)
        return;
    m_cargando = true;
    Form_Load();
    m_cargando = false;
    m_cargado = true;
}

void FrmEnviar::muestra()
{
    carga();
    show();
    raise();
    activateWindow();
}

void FrmEnviar::limpiaControles()
{
    for (int i = 0; i < txtfields.size(); ++i) {
        if (auto *linea = qobject_cast<QLineEdit *>(txtfields[i]))
            linea->clear();
        else if (auto *texto = qobject_cast<QPlainTextEdit *>(txtfields[i]))
            texto->clear();
    }
    for (QLineEdit *caja : {txtAttach, TxtNombre, TxtCargo, TxtTelefono, txtParaWhatsapp})
        caja->clear();
    txtMensajeWhatsapp->clear();
    m_paraFuera.clear();
    m_paraAnterior.clear();
    lstStatus->clear();
    lblProgress->setText(QStringLiteral("%"));
    ChkAutomatico->setChecked(false);
    optMetodoEnvio[0]->setChecked(true);
    optMetodoEnvio[1]->setEnabled(true);
    Image1->setEnabled(true);
    imglogo->clear();
    PicLogo->clear();
    cmdSend->setEnabled(true);
    optMetodoEnvio_Click(0);
    frmEspera->hide();
    setWindowState(Qt::WindowNoState);
    LinkDocumento.clear();
}

void FrmEnviar::Form_Load()
{
    // A step that fails is passed over without a message.
    const auto paso = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const ui::ProgramEnded &) {
            throw;
        } catch (...) {
        }
    };
    paso([&] {
        if (pSilencioso)
            setWindowState(Qt::WindowMinimized);
    });
    // A report file attached by an opener goes out as a PDF.
    paso([&] {
        if (archAdjunto.contains(QStringLiteral(".RPT"), Qt::CaseInsensitive)) {
            QString extension = QStringLiteral("PDF");
            const QString pdf = ArchivoTemporal(QString(), extension);
            ExportaReporte(archAdjunto, pdf, 31);
            archAdjunto = pdf;
            txtAttach->setText(pdf);
        }
    });
    paso([&] { lblinfo2->setVisible(esSi(Cfg(QStringLiteral("eMail_Outlook")))); });
    paso([&] {
        frameWhatsapp->move(twips::toPixels(120), twips::toPixels(1320));
        frmEspera->move(twips::toPixels(120), twips::toPixels(1920));
    });
    paso([&] { ValorLinkPresupuesto = Cfg(QStringLiteral("GeneralinkPrespuesto")); });
    paso([&] { CargaCuentaCorreo(); });
    paso([&] { CargaMensaje(); });
    paso([&] {
        auto *de = qobject_cast<QLineEdit *>(txtfields[0]);
        if (trimBlanks(de->text()).isEmpty())
            de->setText(RemitenteCorreo);
    });
    paso([&] { txtfields[3]->setVisible(true); });
    paso([&] { VerificarContacto(); });
    paso([&] {
        if (esPrograma(instalacionCorreo::programaCRM())) {
            optMetodoEnvio[1]->setChecked(false);
            optMetodoEnvio[1]->setEnabled(false);
            Image1->setEnabled(false);
        }
    });
    paso([&] { construyeBarra(); });
}

void FrmEnviar::construyeBarra()
{
    UtilKep1->setNuevoVisible(false);
    UtilKep1->setBorrarVisible(false);
    UtilKep1->setReporteVisible(false);
    UtilKep1->setCancelarVisible(false);
    UtilKep1->setGrabarVisible(false);
    UtilKep1->ClearItems();
    UtilKep1->LoadIconsFromFolder(carpetaProgramaConBarra() + QStringLiteral("img_menu/"));
    UtilKep1->AddItem(QStringLiteral("ENVIAR"), QStringLiteral("Enviar"),
                      QStringLiteral("Enviar"));
    UtilKep1->AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("Consultar"),
                      QStringLiteral("Consultar"));
    UtilKep1->AddItem(QStringLiteral("SALIR_50"), QStringLiteral("Cerrar"),
                      QStringLiteral("Cerrar"));
    UtilKep1->AddItem(QStringLiteral(" "), QStringLiteral("|"), QStringLiteral("|"));
    UtilKep1->AddItem(QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("Email"),
                      true);
    UtilKep1->AddItem(QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"),
                      QStringLiteral("Whatsapp"), true);
    UtilKep1->SetItemEnabled(QStringLiteral("ENVIAR"), true);
    UtilKep1->SetItemChecked(QStringLiteral("Email"), true);
    UtilKep1->setTopOffset(90);
    const QString seccion = gSistema().NombreUsuario().toUpper() + u'_'
        + gDB_Dll().gDBName().toUpper() + QStringLiteral("Styles");
    const QString estilo = gIni().LeeIni(QStringLiteral("Zq418mt.ini"), seccion,
                                         QStringLiteral("Styles"), QStringLiteral("4"));
    UtilKep1->setEstilo(qint16(trimBlanks(estilo).toInt() + 1));
}

void FrmEnviar::CargaMensaje()
{
    auto *mensaje = qobject_cast<QPlainTextEdit *>(txtfields[3]);
    if (trimBlanks(mensaje->toPlainText()).isEmpty()) {
        QString texto;
        if (!esPrograma(instalacionCorreo::programaFacturacion())) {
            QString aux;
            Cfg(QStringLiteral("UM_") + trimBlanks(gUsuarioActivo) + trimBlanks(exeName()), aux,
                QStringLiteral("DATOS"));
            texto = aux;
        }
        if (texto.contains(QStringLiteral("http:"), Qt::CaseInsensitive))
            texto.clear();
        setTexto(3, texto);
    }
    if (trimBlanks(mensaje->toPlainText()).isEmpty())
        setTexto(3, QStringLiteral("\r\n\r\n") + trimBlanks(Cfg(QStringLiteral("Nombre"))));
}

bool FrmEnviar::esPrograma(const QString &nombre) const
{
    return !nombre.isEmpty() && exeName().compare(nombre, Qt::CaseInsensitive) == 0;
}

void FrmEnviar::Form_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // The form's keys wait while a send talks to the server; Esc offers to stop it.
    if (m_enviando) {
        if (KeyCode == Qt::Key_Escape)
            preguntaDetener();
        return;
    }
    const bool email = optMetodoEnvio[0]->isChecked();
    switch (KeyCode) {
    case Qt::Key_F2:
        email ? cmdSend_Click() : cmdEnviarWhatsapp_Click();
        break;
    case Qt::Key_F5:
        email ? CmdConsultar_Click() : cmdConsultarContacto_Click();
        break;
    case Qt::Key_Escape:
        if (email)
            cmdExit_Click();
        break;
    default:
        break;
    }
}

void FrmEnviar::cmdExit_Click()
{
    if (m_enviando)
        return;
    gModoEnvio = 2;
    EnvioManual = false;
    pSalir = true;
    descarga();
}

void FrmEnviar::cmdSalir_Click()
{
    if (m_enviando)
        return;
    pSalir = true;
    EnvioManual = false;
    descarga();
}

void FrmEnviar::Form_Unload()
{
    pSalir = true;
    EnvioManual = false;
}

void FrmEnviar::descarga()
{
    if (!m_cargado)
        return;
    Form_Unload();
    hide();
    limpiaControles();
    m_cargado = false;
}

void FrmEnviar::closeEvent(QCloseEvent *event)
{
    // A send in progress finishes, or is stopped, first; the form stays to say how it ended.
    if (m_enviando) {
        event->ignore();
        preguntaDetener();
        return;
    }
    descarga();
    event->accept();
}

void FrmEnviar::cmdBrowse_Click()
{
    const QStringList elegidos = ui::dialogs().openFileNames(
        QStringLiteral("Select File Attachment(s)"),
        QStringLiteral("All Files (*.*)|*.*|HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;"
                       "*.shtml|Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"),
        QString());
    if (elegidos.isEmpty()) {
        if (!pSilencioso)
            ui::msgBox(QStringLiteral("Cancel was selected."), ui::Critical,
                       QStringLiteral("Error"));
        return;
    }
    for (const QString &ruta : elegidos)
        txtAttach->setText(txtAttach->text().isEmpty() ? ruta : txtAttach->text() + u';' + ruta);
}

bool FrmEnviar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Image1 && Image1->isEnabled())
            Image1_Click();
        else if (watched == Image2)
            Image2_Click();
    } else if (event->type() == QEvent::MouseButtonDblClick
               && (watched == imglogo || watched == PicLogo)) {
        imglogo_DblClick();
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool entra = event->type() == QEvent::FocusIn;
        if (watched == TxtNombre)
            entra ? hintAlEntrar(TxtNombre, HintNombre) : hintAlSalir(TxtNombre, HintNombre);
        else if (watched == TxtCargo)
            entra ? hintAlEntrar(TxtCargo, HintCargo) : hintAlSalir(TxtCargo, HintCargo);
        else if (watched == TxtTelefono)
            entra ? hintAlEntrar(TxtTelefono, HintCelular) : hintAlSalir(TxtTelefono, HintCelular);
        else if (!entra && txtfields.contains(static_cast<QWidget *>(watched)))
            txtfields_LostFocus(watched->property("Index").toInt());
    } else if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Up && watched == TxtCargo) {
            TxtNombre->setFocus();
            return true;
        }
        if (tecla->key() == Qt::Key_Up && watched == TxtTelefono) {
            TxtCargo->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
