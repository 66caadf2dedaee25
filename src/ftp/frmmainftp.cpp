#include "ftp/frmmainftp.h"

#include "ftp/cftp.h"
#include "ftp/frmmsg.h"
#include "ftp/ftpsettings.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

const QString Arriba = QStringLiteral("..");

QString textoAtributos(const cDirItem &item)
{
    const auto pieza = [](bool puesto, char letra) {
        return puesto ? QStringLiteral(" %1 ").arg(QLatin1Char(letra)) : QStringLiteral(" - ");
    };
    return pieza(item.Archive, 'A') + pieza(item.Compressed, 'C') + pieza(item.Directory, 'D')
        + pieza(item.Hidden, 'H') + pieza(item.Normal, 'N') + pieza(item.Offline, 'O')
        + pieza(item.ReadOnly, 'R') + pieza(item.System, 'S') + pieza(item.Temporary, 'T');
}

QLabel *etiqueta(const QString &texto, QWidget *padre, const QRect &donde)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(donde);
    return l;
}

template<typename W>
W *control(W *w, const char *nombre, const QRect &donde)
{
    w->setObjectName(QString::fromLatin1(nombre));
    w->setGeometry(donde);
    return w;
}

} // namespace

frmMainFTP::frmMainFTP(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    construye();
    // Load: the FTP object, the remembered connection, passive binary transfers.
    mFTP = new cFTP(this);
    connect(mFTP, &cFTP::FileTransferProgress, this, &frmMainFTP::mFTP_FileTransferProgress);
    connect(mFTP, &cFTP::EsperaServidor, this, &frmMainFTP::ocupa);
    const FtpSettings guardado = FtpSettings::load();
    txtServer->setText(guardado.server);
    txtUser->setText(guardado.user);
    txtPassword->setText(guardado.password);
    mFTP->SetModePassive();
    mFTP->SetTransferBinary();
    setWindowTitle(QStringLiteral("No Conectado."));
}

frmMainFTP::~frmMainFTP()
{
    mFTP->CloseConnection();
}

void frmMainFTP::construye()
{
    setObjectName(QStringLiteral("frmMainFTP"));
    setFixedSize(twips::toPixels(8925), twips::toPixels(7185));

    auto *marco = control(new QGroupBox(QStringLiteral("Propiedades de Conexion"), this),
                          "Frame1", twips::rect(120, 60, 8685, 2460));
    Frame1 = marco;
    etiqueta(QStringLiteral("Server:"), marco, twips::rect(120, 300, 900, 255));
    txtServer = control(new QLineEdit(marco), "txtServer", twips::rect(1080, 270, 2400, 315));
    etiqueta(QStringLiteral("Usuario:"), marco, twips::rect(120, 720, 900, 255));
    txtUser = control(new QLineEdit(marco), "txtUser", twips::rect(1080, 690, 2400, 315));
    etiqueta(QStringLiteral("Password:"), marco, twips::rect(120, 1140, 900, 255));
    txtPassword = control(new QLineEdit(marco), "txtPassword", twips::rect(1080, 1110, 2400, 315));
    etiqueta(QStringLiteral("Proxy:"), marco, twips::rect(120, 1620, 900, 255));
    TxtProxy = control(new QLineEdit(marco), "TxtProxy", twips::rect(1080, 1590, 2400, 315));
    etiqueta(QStringLiteral("Password:"), marco, twips::rect(120, 2040, 900, 255));
    TxtProxyPass = control(new QLineEdit(marco), "TxtProxyPass",
                           twips::rect(1080, 2010, 2400, 315));
    for (QLineEdit *oculto : {txtPassword, TxtProxy, TxtProxyPass})
        oculto->setEchoMode(QLineEdit::Password);

    auto *tipo = control(new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"), marco),
                         "Frame2", twips::rect(3600, 180, 3540, 960));
    optBin = control(new QRadioButton(QStringLiteral("Transferencia de archivos binarios"), tipo),
                     "optBin", twips::rect(120, 300, 3360, 285));
    optAscii = control(new QRadioButton(QStringLiteral("Transferencia de archivos ASCII"), tipo),
                       "optAscii", twips::rect(120, 600, 3360, 285));
    optBin->setChecked(true);
    auto *modo = control(new QGroupBox(QStringLiteral("Modo de conexion"), marco), "Frame3",
                         twips::rect(3600, 1260, 3540, 960));
    optActive = control(new QRadioButton(QStringLiteral("Conexion Activa"), modo), "optActive",
                        twips::rect(120, 300, 3360, 285));
    optPassive = control(new QRadioButton(QStringLiteral("Conexion Pasiva"), modo),
                         "optPassive", twips::rect(120, 600, 3360, 285));
    // The load puts the class in passive mode; the option shown says so.
    optPassive->setChecked(true);

    cmdConnect = control(new QPushButton(QStringLiteral("&Conectar"), marco), "cmdConnect",
                         twips::rect(7260, 300, 1305, 495));
    cmdDisconnect = control(new QPushButton(QStringLiteral("&Desconectar"), marco),
                            "cmdDisconnect", twips::rect(7260, 900, 1305, 495));

    TxtDir = control(new QLineEdit(this), "TxtDir", twips::rect(120, 2640, 8685, 315));
    lv = control(new QTreeWidget(this), "lv", twips::rect(120, 3030, 8685, 2820));
    lv->setRootIsDecorated(false);
    lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"),
                         QStringLiteral("Last Accessed"), QStringLiteral("Attributes")});
    lv->header()->resizeSection(0, twips::toPixels(3000));
    lv->header()->resizeSection(1, twips::toPixels(1500));
    lv->header()->resizeSection(2, twips::toPixels(2000));

    cmdDownload = control(new QPushButton(QStringLiteral("Bajar Archivo del Servidor"), this),
                          "cmdDownload", twips::rect(120, 5940, 2805, 405));
    cmdDelete = control(new QPushButton(QStringLiteral("Eliminar Item"), this), "cmdDelete",
                        twips::rect(3060, 5940, 2805, 405));
    cmdRefresh = control(new QPushButton(QStringLiteral("Refrescar Lista"), this), "cmdRefresh",
                         twips::rect(6000, 5940, 2805, 405));
    cmdUpload = control(new QPushButton(QStringLiteral("Subir Archivo al Server"), this),
                        "cmdUpload", twips::rect(120, 6405, 2805, 405));
    cmdRename = control(new QPushButton(QStringLiteral("Renombrar Archivo"), this), "cmdRename",
                        twips::rect(3060, 6405, 2805, 405));
    cmdCreateDir = control(new QPushButton(QStringLiteral("Crear un Directorio"), this),
                           "cmdCreateDir", twips::rect(6000, 6405, 2805, 405));
    pb = control(new QProgressBar(this), "pb", twips::rect(120, 6870, 8685, 255));
    pb->setTextVisible(false);
    pb->hide();

    connect(cmdConnect, &QPushButton::clicked, this, &frmMainFTP::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmMainFTP::cmdDisconnect_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMainFTP::RefrescaLista);
    connect(cmdCreateDir, &QPushButton::clicked, this, &frmMainFTP::cmdCreateDir_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMainFTP::cmdDelete_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmMainFTP::cmdRename_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmMainFTP::cmdDownload_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmMainFTP::cmdUpload_Click);
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { lv_DblClick(); });
    connect(TxtDir, &QLineEdit::returnPressed, this, [this] { TxtDir_KeyPress(13); });
    connect(optActive, &QRadioButton::clicked, this, [this] { mFTP->SetModeActive(); });
    connect(optPassive, &QRadioButton::clicked, this, [this] { mFTP->SetModePassive(); });
    connect(optAscii, &QRadioButton::clicked, this, [this] { mFTP->SetTransferASCII(); });
    connect(optBin, &QRadioButton::clicked, this, [this] { mFTP->SetTransferBinary(); });
}

void frmMainFTP::cmdConnect_Click()
{
    if (!mFTP->OpenConnection(txtServer->text(), txtUser->text(), txtPassword->text(), Puerto)) {
        ui::msgBox(QStringLiteral("No se pudo conectar"), ui::Critical,
                   QStringLiteral("Aviso al Operador"));
        return;
    }
    mFTP->SetFTPDirectory(QStringLiteral("/"));
    setWindowTitle(QStringLiteral("Conectado a ") + txtServer->text() + QStringLiteral(" como ")
                   + txtUser->text() + QStringLiteral(" a la hora: ")
                   + text::regional().formatDateTime(QDateTime::currentDateTime()));
    RefrescaLista();
    FtpSettings guardar;
    guardar.server = txtServer->text();
    guardar.user = txtUser->text();
    guardar.password = txtPassword->text();
    guardar.save();
}

void frmMainFTP::cmdDisconnect_Click()
{
    if (mFTP->Ocupado())
        return; // the connection stays until the transfer ends
    mFTP->CloseConnection();
    lv->clear();
    setWindowTitle(QStringLiteral("No Conectado"));
}

void frmMainFTP::RefrescaLista()
{
    TxtDir->setText(mFTP->GetFTPDirectory().trimmed());
    mFTP->GetDirectoryListing(QStringLiteral("*.*"));
    lv->clear();
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
    // The rows go in by pieces, window events running between them: one by one, or all at
    // once, a long listing held the window for seconds.
    ocupa(true);
    QElapsedTimer reloj;
    reloj.start();
    QList<QTreeWidgetItem *> filas;
    auto *arriba = new QTreeWidgetItem(QStringList{Arriba});
    arriba->setIcon(0, carpeta);
    filas.append(arriba);
    for (const cDirItem &item : mFTP->Directory()) {
        if (filas.size() >= 1000) {
            lv->addTopLevelItems(filas);
            filas.clear();
            if (reloj.elapsed() >= 50) {
                QCoreApplication::processEvents();
                reloj.restart();
            }
        }
        auto *fila = new QTreeWidgetItem(QStringList{item.Filename});
        filas.append(fila);
        if (item.Directory) {
            fila->setIcon(0, carpeta);
            fila->setText(1, QStringLiteral("< DIRECTORIO >"));
        } else {
            fila->setIcon(0, archivo);
            // A size the server gave too big to hold is left blank.
            if (item.FileSize >= 0)
                fila->setText(1, QString::number(item.FileSize));
            fila->setText(2, text::regional().formatDateTime(item.LastWriteTime));
            fila->setText(3, textoAtributos(item));
        }
    }
    lv->addTopLevelItems(filas);
    ocupa(false);
    if (mFTP->ListadoFallido()) {
        ui::msgBox(mFTP->GetLastErrorMessage());
    } else if (const int ilegibles = mFTP->EntradasIlegibles()) {
        ui::msgBox(QStringLiteral("Algunas entradas de la carpeta (%1) vinieron del servidor en "
                                  "una forma que no se pudo leer y no se muestran en la lista.")
                       .arg(ilegibles),
                   ui::Exclamation);
    }
}

QString frmMainFTP::nombreElegido() const
{
    const QTreeWidgetItem *fila = lv->currentItem();
    return fila && fila->isSelected() ? fila->text(0) : QString();
}

const cDirItem *frmMainFTP::itemElegido(Elegible elegible) const
{
    const QString nombre = nombreElegido();
    if (nombre.isEmpty() || nombre == Arriba)
        return nullptr;
    const cDirItem *item = mFTP->Directory().find(nombre);
    if (!item || (elegible == SoloArchivo && item->Directory))
        return nullptr;
    return item;
}

QString frmMainFTP::segundosDesde(qint64 inicioMs) const
{
    const double segundos = double(QDateTime::currentMSecsSinceEpoch() - inicioMs) / 1000.0;
    return text::regional().formatNumber(segundos, 2, true);
}

void frmMainFTP::lv_DblClick()
{
    const QString nombre = nombreElegido();
    if (nombre == Arriba) {
        mFTP->SetFTPDirectory(Arriba);
    } else if (!nombre.isEmpty()) {
        const cDirItem *item = mFTP->Directory().find(nombre);
        if (item && item->Directory)
            mFTP->SetFTPDirectory(item->Filename);
        else if (item) {
            cmdDownload_Click();
            return; // the download refreshes the list itself
        }
    }
    RefrescaLista();
}

void frmMainFTP::TxtDir_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    if (mFTP->SetFTPDirectory(TxtDir->text()).toBool())
        RefrescaLista();
}

void frmMainFTP::cmdCreateDir_Click()
{
    const QString nombre = ui::dialogs()
                               .inputBox(QStringLiteral(
                                             "Por Favor ingrese el nombre para el directorio:"),
                                         QString(), QString())
                               .trimmed();
    if (nombre.isEmpty())
        return;
    if (!mFTP->CreateFTPDirectory(nombre)) {
        ui::msgBox(mFTP->GetLastErrorMessage());
        return;
    }
    ui::msgBox(QStringLiteral("El Directorio ") + nombre
                   + QStringLiteral(" fue creado correctamente"),
               ui::Information);
    RefrescaLista();
}

void frmMainFTP::cmdDelete_Click()
{
    const cDirItem *item = itemElegido(ArchivoOCarpeta);
    if (!item)
        return;
    // Taken before the question: the listing the entry belongs to may be read again meanwhile.
    const QString nombre = item->Filename;
    const bool carpeta = item->Directory;
    if (ui::msgBox(QStringLiteral("Esta usted seguro que desea eliminar") + nombre
                       + QStringLiteral("?"),
                   ui::YesNo + ui::Question, QStringLiteral("Delete?"))
        != ui::AnswerYes)
        return;
    const bool hecho = carpeta ? mFTP->RemoveFTPDirectory(nombre) : mFTP->DeleteFTPFile(nombre);
    if (!hecho) {
        ui::msgBox(mFTP->GetLastErrorMessage());
        return;
    }
    ui::msgBox(carpeta ? QStringLiteral("El directorio ") + nombre
                       + QStringLiteral(" fue eliminado correctamente")
                       : QStringLiteral("El Archivo ") + nombre
                       + QStringLiteral(" fue eliminado correctamente."),
               ui::Information);
    RefrescaLista();
}

void frmMainFTP::cmdRename_Click()
{
    const cDirItem *item = itemElegido(SoloArchivo);
    if (!item)
        return;
    const QString nombre = item->Filename;
    const QString nuevo = ui::dialogs()
                              .inputBox(QStringLiteral(
                                            "Por favor ingrese un nuevo nombre para este archivo:"),
                                        QString(), QString())
                              .trimmed();
    if (nuevo.isEmpty())
        return;
    if (!mFTP->RenameFTPFile(nombre, nuevo)) {
        ui::msgBox(mFTP->GetLastErrorMessage());
        return;
    }
    ui::msgBox(QStringLiteral("Se ha renombrado al archivo correctamente"));
    RefrescaLista();
}

void frmMainFTP::cmdDownload_Click()
{
    const cDirItem *item = itemElegido(SoloArchivo);
    if (!item)
        return;
    const QString remoto = item->Filename;
    const QString local = ui::dialogs().saveFileName(QString(), QString(), QString()).trimmed();
    transfiere(!local.isEmpty(), [&] { return mFTP->FTPDownloadFile(local, remoto); },
               QStringLiteral("Bajada completada en "), QStringLiteral(" Segundos."));
}

void frmMainFTP::cmdUpload_Click()
{
    const QString elegido = ui::dialogs().openFileName(QString(), QString(), QString());
    const QString remoto = QFileInfo(elegido).fileName().trimmed();
    transfiere(!elegido.isEmpty(), [&] { return mFTP->FTPUploadFile(elegido, remoto); },
               QStringLiteral("Subida de archivos completa en "), QStringLiteral(" segundos."));
}

// The progress bar shows and the list refreshes even when the file dialog was cancelled.
void frmMainFTP::transfiere(bool elegido, const std::function<bool()> &copia,
                            const QString &completa, const QString &unidad)
{
    pb->show();
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    if (elegido) {
        // The transfer lets window events run; no command may start on its connection meanwhile.
        ocupa(true);
        const bool hecho = copia();
        ocupa(false);
        // A failure the error handler has told already is not told again; what the transfer
        // could not do on the way goes with its result.
        QStringList texto;
        if (hecho)
            texto << completa + segundosDesde(inicio) + unidad;
        else if (!mFTP->FallaMostrada())
            texto << mFTP->GetLastErrorMessage();
        texto << mFTP->Avisos();
        if (!texto.isEmpty())
            ui::msgBox(texto.join(QStringLiteral("\n\n")));
    }
    pb->hide();
    RefrescaLista();
}

void frmMainFTP::ocupa(bool ocupada)
{
    m_ocupada += ocupada ? 1 : -1;
    const bool habilitados = m_ocupada == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Frame1, TxtDir, lv, cmdDownload, cmdDelete,
                                                       cmdRefresh, cmdUpload, cmdRename,
                                                       cmdCreateDir})
        w->setEnabled(habilitados);
}

void frmMainFTP::closeEvent(QCloseEvent *event)
{
    // The transfer or the listing on the stack uses this window.
    if (mFTP->Ocupado() || m_ocupada > 0) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmMainFTP::mFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes)
{
    if (lTotalBytes <= 0)
        return;
    // Bars hold ints: very large files are shown in coarser steps.
    int shift = 0;
    while ((lTotalBytes >> shift) > INT_MAX)
        ++shift;
    for (QProgressBar *bar : {FrmMsg::instance().pb, pb}) {
        bar->setMaximum(int(lTotalBytes >> shift));
        bar->setMinimum(0);
        if (lCurrentBytes < lTotalBytes)
            bar->setValue(int(lCurrentBytes >> shift));
    }
}
