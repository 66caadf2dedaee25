#include "signon/frmacceso.h"

#include "platform/ado/exception.h"
#include "platform/shell/process.h"
#include "platform/shell/shell.h"
#include "platform/shell/shortcut.h"
#include "platform/skin/skinframework.h"
#include "platform/text/findfile.h"
#include "platform/text/numbertext.h"
#include "platform/ui/centre.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "base/blanks.h"
#include "utilities/fileutils.h"
#include "forms/formlook.h"
#include "settings/globals.h"
#include "utilities/runtime.h"
#include "errors/steps.h"
#include "signon/conexiones.h"
#include "database/db_dll.h"
#include "signon/installation.h"
#include "signon/parametrossesion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

template<typename W>
W *place(W *widget, const char *name, const QRect &rect)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

const QString SupplierAddress = QStringLiteral("https://www.vornkep.example/");

// Errors the registration passes over (closed object, server already running, and the like).
bool seIgnoraAlRegistrar(qint32 number)
{
    static const QList<qint32> numbers = {3704, 440, 1056, 20480, qint32(0x80070420)};
    return numbers.contains(number);
}

// The registration's error message: the number as VB's Str writes it, with its sign place.
void mensajeErrorRegistro(const ado::Error &error)
{
    const QString number = error.number < 0 ? QString::number(error.number)
                                            : u' ' + QString::number(error.number);
    ui::msgBox(QStringLiteral("SQL Server start failed.  ") + u'\r'
                   + QStringLiteral("SQL-DMO error:  ") + number + u' ' + error.description,
               ui::OkOnly, QCoreApplication::applicationName());
}

void cierraSinError(ado::Connection &connection)
{
    try {
        if (connection.state() != ado::adStateClosed)
            connection.close();
    } catch (const ado::Exception &) {
    }
}

} // namespace

frmAcceso::frmAcceso(QWidget *parent)
    : QDialog(parent)
{
    construir();
}

QString frmAcceso::programaRegistroODBC()
{
    return text::findFileNoCase(shell::programFolder(), QStringLiteral("RegistraODBC"));
}

void frmAcceso::construir()
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);
    setFixedSize(twips::toPixels(7500), twips::toPixels(5400));
    // "SkinFramework1", through which the common look skins the dialog.
    new skin::SkinFramework(this);

    auto *titulo = place(new QLabel(QStringLiteral("Control de Acceso"), this), "lblTitulo",
                         twips::rect(240, 120, 4800, 450));
    QFont grande = titulo->font();
    grande.setPointSize(grande.pointSize() + 5);
    grande.setBold(true);
    titulo->setFont(grande);
    auto *marca = place(new QLabel(QStringLiteral("VORN KEP"), this), "lblMarca",
                        twips::rect(5160, 120, 2100, 450));
    marca->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = marca->font();
    negrita.setBold(true);
    marca->setFont(negrita);
    auto *linea = place(new QFrame(this), "Line1", twips::rect(240, 660, 7020, 30));
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);

    framAcceso = place(new QFrame(this), "framAcceso", twips::rect(240, 780, 4200, 3720));
    framAcceso->setFrameShape(QFrame::StyledPanel);
    auto *seccion = place(new QLabel(QStringLiteral("AUTENTICACION"), framAcceso),
                          "lblAutenticacion", twips::rect(120, 90, 3960, 300));
    seccion->setFont(negrita);

    struct Caja { const char *etiqueta; const char *nombre; QLineEdit **caja; int ancho; };
    const Caja cajas[] = {
        {"Usuario", "TxtUserId", &TxtUserId, 2580},
        {"Contraseña", "TxtUserPassword", &TxtUserPassword, 2580},
        {"Base de datos", "TxtDbName", &TxtDbName, 2580},
        {"Servidor", "TxtServidor", &TxtServidor, 2580},
        {"Puerto", "TxtPuerto", &TxtPuerto, 1000},
    };
    int top = 450;
    for (const Caja &c : cajas) {
        place(new QLabel(QString::fromUtf8(c.etiqueta), framAcceso), "",
              twips::rect(120, top + 30, 1350, 285));
        *c.caja = place(new QLineEdit(framAcceso), c.nombre,
                        twips::rect(1500, top, c.ancho, 315));
        top += 420;
    }
    place(new QLabel(QStringLiteral("Plataforma"), framAcceso), "",
          twips::rect(120, top + 30, 1350, 285));
    CboPlataformaDB = place(new QComboBox(framAcceso), "CboPlataformaDB",
                            twips::rect(1500, top, 2580, 315));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});

    TxtUserId->setText(QStringLiteral(" "));
    TxtUserId->setToolTip(QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtUserPassword->setToolTip(QStringLiteral("Ingrese la contraseña"));
    TxtDbName->setToolTip(QStringLiteral("ingrese el nombre de la base de datos"));
    TxtServidor->setToolTip(QStringLiteral("ingrese el nombre del servidor e instancia"));
    TxtPuerto->setText(QStringLiteral("1433"));
    TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto "));

    CmdRegistrar = place(new QPushButton(QStringLiteral("Registrar"), framAcceso),
                         "CmdRegistrar", twips::rect(120, 3150, 1680, 420));
    CmdLineaComando = place(new QPushButton(QStringLiteral("Crear Acceso Directo"), framAcceso),
                            "CmdLineaComando", twips::rect(1920, 3150, 2160, 420));

    place(new QLabel(QStringLiteral("Conexiones registradas"), this), "lblConexiones",
          twips::rect(4620, 780, 2640, 285));
    lstBases = place(new QListWidget(this), "lstBases", twips::rect(4620, 1080, 2640, 3420));

    Label8 = place(new QLabel(SupplierAddress, this), "Label8",
                   twips::rect(240, 4740, 4200, 285));
    Label8->setCursor(Qt::PointingHandCursor);
    QPalette enlace = Label8->palette();
    enlace.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label8->setPalette(enlace);
    bcAceptar = place(new QPushButton(QStringLiteral("Conectar"), this), "bcAceptar",
                      twips::rect(4620, 4650, 1260, 420));
    bcCancelar = place(new QPushButton(QStringLiteral("Cancelar"), this), "bcCancelar",
                       twips::rect(6000, 4650, 1260, 420));
    // Enter moves between the boxes; only a focused "Conectar" takes it.
    for (QPushButton *b : {CmdRegistrar, CmdLineaComando, bcCancelar})
        b->setAutoDefault(false);
    bcAceptar->setAutoDefault(true);

    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::bcCancelar_Click);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CmdLineaComando_Click);
    connect(lstBases, &QListWidget::currentRowChanged, this, [this] { lstBases_Click(); });
    connect(lstBases, &QListWidget::itemClicked, this, [this] { lstBases_Click(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] { lstBases_DblClick(); });
    for (QLineEdit *box : {TxtUserPassword, TxtDbName, TxtServidor})
        connect(box, &QLineEdit::textChanged, this, [this, box] { MensajeInicial(box); });
    for (QObject *o : {static_cast<QObject *>(TxtUserId), static_cast<QObject *>(TxtUserPassword),
                       static_cast<QObject *>(TxtDbName), static_cast<QObject *>(TxtServidor),
                       static_cast<QObject *>(lstBases), static_cast<QObject *>(Label8)})
        o->installEventFilter(this);
}

// Hidden (not minimised) counts as unloaded: the next showing loads the dialog again, so it offers the list as
// it stands then.
void frmAcceso::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        m_cargado = false;
    QDialog::hideEvent(event);
}

void frmAcceso::Cargar()
{
    if (m_cargado)
        return;
    m_cargado = true;
    ui::centreOnScreen(*this);
    llenarlist();
    for (QLineEdit *box : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(box);
    AplicaEstilo(this, true);
}

bool frmAcceso::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxtUserId && event->type() == QEvent::FocusIn)
        MensajeInicial(TxtUserId);
    // The password offered after a refusal is typed over, not added to: entering the box selects
    // it. Queued, so that a click's own placing of the caret goes first.
    if (watched == TxtUserPassword && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtUserPassword, &QLineEdit::selectAll);
    if (watched == Label8 && event->type() == QEvent::MouseButtonRelease)
        Label8_Click();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == lstBases) {
        AsignarDatosBase();
        return false;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    if (watched == TxtUserId)
        TxtUserPassword->setFocus();
    else if (watched == TxtUserPassword)
        TxtDbName->setFocus();
    else if (watched == TxtDbName)
        TxtServidor->setFocus();
    else if (watched == TxtServidor)
        bcAceptar->setFocus();
    else
        return QDialog::eventFilter(watched, event);
    return true;
}

// The close box and Escape count as "Cancelar".
void frmAcceso::reject()
{
    bcCancelar_Click();
}

void frmAcceso::bcAceptar_Click()
{
    // The answer is what stands in the boxes now. Registering the connection refills the list,
    // and choosing its first entry empties the user and password boxes: they are put back.
    QLineEdit *const cajas[] = {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor, TxtPuerto};
    QStringList respuesta;
    for (const QLineEdit *caja : cajas)
        respuesta.append(caja->text());
    const int plataforma = CboPlataformaDB->currentIndex();
    Aceptar = true;
    RegistrarBases();
    for (qsizetype i = 0; i < respuesta.size(); ++i)
        cajas[i]->setText(respuesta.at(i));
    CboPlataformaDB->setCurrentIndex(plataforma);
    done(QDialog::Accepted);
}

void frmAcceso::bcCancelar_Click()
{
    Aceptar = false;
    done(QDialog::Rejected);
}

void frmAcceso::CmdRegistrar_Click()
{
    registrar();
}

void frmAcceso::lstBases_Click()
{
    AsignarDatosBase();
}

void frmAcceso::lstBases_DblClick()
{
    AsignarDatosBase();
    bcAceptar_Click();
}

void frmAcceso::Label8_Click()
{
    EjecutaPrograma(SupplierAddress, true);
}

void frmAcceso::llenarlist()
{
    QList<RegistroBases> registros;
    {
        const QSignalBlocker sinAvisos(lstBases);
        lstBases->clear();
        Steps pasos(QStringLiteral("FormLoad"), Steps::RetryIgnore);
        pasos.run([&] { registros = leeRegistrosBases(); });
        if (pasos.left())
            return;
        for (const RegistroBases &r : registros) {
            if (!trimBlanks(r.nombre).isEmpty())
                lstBases->addItem(r.nombre);
        }
        if (lstBases->count() == 0)
            return;
        lstBases->setCurrentRow(0);
    }
    lstBases_Click();
}

void frmAcceso::DatosBase(const QString &nombre)
{
    QList<RegistroBases> registros;
    // The look-up ends after a read error, whatever the answer.
    Steps(QStringLiteral("DatosBase"), 0).run([&] { registros = leeRegistrosBases(); });
    for (const RegistroBases &r : registros) {
        if (r.nombre == trimBlanks(nombre)) {
            m_servidorEncontrado = r.servidor;
            m_baseEncontrada = r.dbName;
            return;
        }
    }
}

void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem *item = lstBases->currentItem();
    if (!item)
        return;
    DatosBase(trimBlanks(item->text()));
    QString servidor = m_servidorEncontrado;
    const qsizetype colon = servidor.indexOf(u':');
    if (colon >= 0) {
        m_puerto = servidor.mid(colon + 1);
        servidor = trimBlanks(servidor.left(colon)).toUpper();
    }
    TxtServidor->setText(servidor);
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(m_baseEncontrada);
    TxtPuerto->setText(m_puerto);
}

void frmAcceso::RegistrarBases()
{
    if (!VerificaArchivo(rutaBases()))
        registrar();
}

bool frmAcceso::valoresRegistrables()
{
    if (valorValidoBases(trimBlanks(TxtServidor->text()))
        && valorValidoBases(trimBlanks(TxtDbName->text())))
        return true;
    ui::msgBox(QStringLiteral("La conexion no se puede registrar: el servidor y la base de datos "
                              "no pueden contener comas, comillas dobles ni saltos de linea."),
               ui::Information, QStringLiteral("Atencion"));
    return false;
}

void frmAcceso::registrar()
{
    DB_Dll &db = gDB_Dll();
    const QString clave = installation::databaseLoginPassword();
    QString nombre;
    QString servidorTecleado;
    bool conectado = false;
    bool detener = false;

    // Until the ODBC program starts, an error that is not passed over is told and the
    // registration goes on with starting that program.
    Steps pasos([](const ado::Error &error) {
        if (seIgnoraAlRegistrar(error.number))
            return int(ui::AnswerIgnore);
        mensajeErrorRegistro(error);
        return int(ui::AnswerAbort);
    }, Steps::Ignore);
    const auto paso = [&](const std::function<void()> &f) {
        if (!detener)
            pasos.run(f);
    };
    paso([&] {
        nombre = nombreConexion(TxtServidor->text(), TxtDbName->text());
        detener = !valoresRegistrables();
    });
    paso([&] {
        m_servidorEncontrado.clear();
        DatosBase(nombre);
        if (trimBlanks(m_servidorEncontrado).isEmpty())
            return;
        ui::msgBox(QStringLiteral("La conexion que intenta registrar ya existe "),
                   ui::Information, QStringLiteral("Atencion"));
        detener = true;
    });
    paso([&] {
        const double puerto = text::leadingNumber(TxtPuerto->text());
        m_puerto = puerto == 0 ? QStringLiteral("1433") : text::plainNumber(puerto);
    });
    paso([&] {
        for (QLineEdit *box : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
            box->setText(trimBlanks(box->text()));
    });
    paso([&] { servidorTecleado = TxtServidor->text(); });
    paso([&] {
        conectado = ExisteBaseDeDatos(TxtServidor->text(), TxtDbName->text().toUpper(),
                                      TxtDbName->text().toUpper(), clave, DB_Dll::pSQLOLEDB());
    });
    paso([&] {
        if (conectado)
            return;
        if (db.gOpenFlag)
            cierraSinError(db.gCnn);
        db.setServidor(TxtServidor->text());
        db.setUsuario(TxtUserId->text());
        db.setUserPassWord(TxtUserPassword->text());
        db.setDBName(TxtDbName->text());
        db.OpenServerADODB(false, ado::adUseClient, QString(), true, true);
        if (db.gOpenFlag)
            return;
        ui::msgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text()
                       + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                   ui::Information, QStringLiteral("AVISO AL OPERADOR"));
        detener = true;
    });
    paso([&] {
        AgregaConexionBases(nombre, TxtDbName->text(), TxtDbName->text(), clave,
                            TxtServidor->text());
    });
    if (detener)
        return;

    // The closing steps never start over: an error is told and the next step runs.
    Steps finales([](const ado::Error &error) {
        if (!seIgnoraAlRegistrar(error.number))
            mensajeErrorRegistro(error);
        return int(ui::AnswerIgnore);
    }, Steps::Ignore);
    finales.run([&] {
        const QString programa = programaRegistroODBC();
        if (!QFileInfo(programa).isFile())
            return;
        shell::startProgram(programa,
                            {QStringLiteral("Server=") + servidorTecleado + QStringLiteral(";DB=")
                             + db.gDBName() + u';'},
                            shell::MinimizedNoFocus);
    });
    finales.run([&] { cierraSinError(db.gCnn); });
    finales.run([&] { llenarlist(); });
}

bool frmAcceso::ExisteBaseDeDatos(const QString &Servidor, const QString &Dbname,
                                  const QString &Usuario, const QString &Password,
                                  const QString &Proveedor)
{
    const ado::ConnectionInfo conexion = DB_Dll::sqlServerConnection(Proveedor, Servidor, Dbname,
                                                                     Usuario, Password);
    DB_Dll &db = gDB_Dll();
    if (db.gOpenFlag)
        cierraSinError(db.gCnn);
    try {
        db.gCnn.open(conexion);
    } catch (const ado::Exception &) {
        return false;
    }
    cierraSinError(db.gCnn);
    return true;
}

// The cue of an empty box is its placeholder: a box left untouched reads as empty.
void frmAcceso::MensajeInicial(QLineEdit *ObjTxt)
{
    QString cue;
    if (ObjTxt == TxtUserId)
        cue = QStringLiteral("Ingrese el usuario");
    else if (ObjTxt == TxtDbName)
        cue = QStringLiteral("ingrese el nombre de la base de datos");
    else if (ObjTxt == TxtServidor)
        cue = QStringLiteral("ingrese el nombre del servidor e instancia");
    ObjTxt->setPlaceholderText(cue);
    if (!ObjTxt->text().isEmpty()
        && (trimBlanks(ObjTxt->text()).isEmpty() || ObjTxt->text() == cue))
        ObjTxt->clear();
}

bool frmAcceso::EjecutarCmdRegDB(const QString &Archivo, QString &ErrDevuelto)
{
    const QStringList partes = QProcess::splitCommand(Archivo);
    const shell::RunResult resultado = partes.isEmpty()
        ? shell::RunResult()
        : shell::runProgram(partes.first(), partes.mid(1), -1, shell::MinimizedFocus);
    if (resultado.outcome != shell::RunResult::NotStarted)
        return true;
    ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
    return false;
}

void frmAcceso::CmdLineaComando_Click()
{
    const QString programa = QCoreApplication::applicationFilePath();
    QString nombre = trimBlanks(QCoreApplication::applicationName());
    if (nombre.isEmpty())
        nombre = exeName();
    if (QFileInfo::exists(shell::shortcutPath(nombre))) {
        ui::msgBox(QStringLiteral("El acceso directo ya existe."), ui::Information,
                   QStringLiteral("Acceso Directo"));
        return;
    }
    SessionParameters valores;
    valores.server = TxtServidor->text();
    valores.dbName = TxtDbName->text();
    valores.usuario = TxtUserId->text();
    shell::Shortcut acceso;
    acceso.name = nombre;
    acceso.target = programa;
    acceso.arguments = buildSessionParameters(valores);
    acceso.icon = programa;
    QString error;
    if (!shell::createShortcut(acceso, &error)) {
        ui::msgBox(QStringLiteral("Se ha producido un error: ") + error, ui::Critical,
                   QStringLiteral("Error"));
        return;
    }
    ui::msgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."),
               ui::Information, QStringLiteral("Acceso Directo"));
}
