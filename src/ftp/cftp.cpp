#include "ftp/cftp.h"

#include "base/backgroundcall.h"

#include "ftp/frmmsg.h"
#include "ftp/frmnotificacionrecepcioon.h"
#include "ftp/modftp.h"
#include "platform/ftp/lineends.h"
#include "platform/ftp/session.h"
#include "platform/text/regional.h"
#include "errors/errorhandler.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>

#include <climits>

namespace {

constexpr int PumpIntervalMs = 20;

QDateTime localDe(const QDateTime &utc)
{
    return utc.isValid() ? fechaDeNumero(FileTimeAFecha(fileTimeDe(utc))) : QDateTime();
}

bool coincideFiltro(const QString &nombre, const QString &filtro)
{
    const QString f = filtro.trimmed();
    if (f.isEmpty() || f == u"*" || f == u"*.*")
        return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    f, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(nombre).hasMatch()
        && re.match(nombre).capturedLength() == nombre.size();
}

} // namespace

// A downloaded piece as it goes into the local file: its line ends converted in ASCII type.
QByteArray cFTP::comoLlegan(ftp::LineEnds &texto, const char *data, qint64 size) const
{
    return m_ascii ? texto.convert(data, size) : QByteArray::fromRawData(data, size);
}

// Progress of one block transfer: an event per block of BlockSize bytes, the chosen window's
// bar, and pending window events let run at most every PumpIntervalMs so that the transfer
// goes at the speed of the link.
class cFTP::Progress
{
public:
    Progress(cFTP &ftp, qint64 size, bool etiqueta)
        : m_ftp(ftp)
        , m_size(size)
        , m_etiqueta(etiqueta)
    {
        while ((size >> m_shift) > INT_MAX)
            ++m_shift;
        if (QProgressBar *bar = barra()) {
            if (size > 0) {
                bar->setMaximum(int(size >> m_shift));
                bar->setMinimum(0);
                bar->setValue(0);
            }
        }
        m_clock.start();
    }

    // `bytes` more bytes moved.
    void avanza(qint64 bytes)
    {
        m_moved += bytes;
        while (m_reported + BlockSize <= m_moved && m_reported + BlockSize <= m_size) {
            m_reported += BlockSize;
            Q_EMIT m_ftp.FileTransferProgress(m_reported, m_size);
        }
        if (m_clock.elapsed() >= PumpIntervalMs) {
            muestra(m_reported, m_size);
            QCoreApplication::processEvents();
            m_clock.restart();
        }
    }

    qint64 movidos() const { return m_moved; }

    void termina()
    {
        Q_EMIT m_ftp.FileTransferProgress(m_moved, m_moved);
        muestra(m_moved, m_size);
    }

private:
    QProgressBar *barra() const
    {
        return m_ftp.OcultarMsg ? FrmNotificacionRecepcioon::instance().pb
                                : FrmMsg::instance().pb;
    }

    void muestra(qint64 actual, qint64 total)
    {
        if (total <= 0)
            return;
        if (QProgressBar *bar = barra())
            bar->setValue(int(qMin(actual, total) >> m_shift));
        if (m_etiqueta && m_ftp.OcultarMsg)
            FrmNotificacionRecepcioon::instance().LblProgreso->setText(
                m_ftp.MuestraMB(actual, total));
    }

    cFTP &m_ftp;
    qint64 m_size = 0;
    qint64 m_moved = 0;
    qint64 m_reported = 0;
    bool m_etiqueta = false;
    int m_shift = 0;
    QElapsedTimer m_clock;
};

cFTP::cFTP(QObject *parent)
    : QObject(parent)
    , m_session(std::make_unique<ftp::Session>())
{
    SetTransferASCII();
    SetModeActive();
}

cFTP::~cFTP()
{
    CloseConnection();
}

bool cFTP::Ocupado() const
{
    return m_esperando > 0 || m_session->busy();
}

void cFTP::setTimeouts(int connectSeconds, int idleSeconds)
{
    m_session->setTimeouts(connectSeconds, idleSeconds);
}

cDirList &cFTP::Directory()
{
    if (!m_directory)
        m_directory = std::make_unique<cDirList>();
    return *m_directory;
}

void cFTP::registraCodigo(int codigo, const QString &mensaje, const QString &respuesta,
                          const QString &contexto)
{
    m_fallaMostrada = false;
    if (codigo == ftp::Session::ExtendedError) {
        m_lastError = respuesta;
        if (!OcultarMsg) {
            FrmMsg &msg = FrmMsg::instance();
            msg.Label1->setText(respuesta);
            msg.repaint();
        }
        return;
    }
    m_lastError = contexto + QStringLiteral(" error code: ") + QString::number(codigo)
        + QStringLiteral(" Message: ") + mensaje;
}

bool cFTP::registra(const QString &contexto)
{
    registraCodigo(m_session->lastCode(), m_session->lastMessage(), m_session->lastResponse(),
                   contexto);
    return false;
}

QString cFTP::ruta(const QString &nombre) const
{
    if (nombre.startsWith(u'/'))
        return nombre;
    if (m_cwd.endsWith(u'/'))
        return m_cwd + nombre;
    return m_cwd + u'/' + nombre;
}

// The server is waited on by a worker thread while window events go on: a server that takes
// its time, or never answers, does not stop the window painting.
bool cFTP::enEspera(const std::function<bool()> &pedido)
{
    // Asked from an event let run while another request waits: the connection is taken.
    if (m_esperando > 0)
        return m_session->refuse(ftp::Session::TransferInProgress);
    bool hecho = false;
    ++m_esperando;
    Q_EMIT EsperaServidor(true);
    try {
        runInBackground([&] { hecho = pedido(); });
    } catch (...) {
        --m_esperando;
        Q_EMIT EsperaServidor(false);
        throw;
    }
    --m_esperando;
    Q_EMIT EsperaServidor(false);
    return hecho;
}

bool cFTP::ordena(const QList<QByteArray> &comandos)
{
    return enEspera([&] { return m_session->commands(comandos); });
}

bool cFTP::simple(const QList<QByteArray> &comandos, const QString &contexto)
{
    return ordena(comandos) || registra(contexto);
}

QByteArray cFTP::orden(const QString &verbo, const QString &camino) const
{
    return m_session->command(verbo, camino);
}

void cFTP::CloseConnection()
{
    if (m_session->isOpen())
        m_session->close();
}

bool cFTP::OpenConnection(const QString &sServer, const QString &sUser,
                          const QString &sPassword, int sPort)
{
    CloseConnection();
    m_subidaDirecta = false;
    m_session->setPassive(m_passive);
    if (!enEspera([&] { return m_session->open(sServer, sPort, sUser, sPassword); }))
        return registra(QStringLiteral("InternetConnect"));
    m_cwd = m_session->entryPath();
    return true;
}

// The file goes under a temporary name beside its target and is renamed over it once whole, so
// that a transfer that breaks off leaves the file it was to replace as it was; the new file takes
// the mode of the one it replaces. A server that will not rename over a file gets the target
// deleted and the rename asked again; one that cannot rename at all gets the file under its own
// name, and once that worked so does every later upload of the session. A server that takes no
// file under the temporary name gets it under its own name. `nadaMovio` tells whether the last
// attempt was refused before a byte moved, and `registraFallo` records the last attempt's
// failure. What could not be done on the way, the file being placed or not, goes to Avisos().
bool cFTP::reemplazaEntero(const QString &remoto, const std::function<bool(const QString &)> &sube,
                           const std::function<bool()> &nadaMovio,
                           const std::function<void()> &registraFallo)
{
    m_avisos.clear();
    const QString destino = ruta(remoto);
    if (m_subidaDirecta) {
        if (sube(destino))
            return true;
        registraFallo();
        return false;
    }
    ftp::Entry anterior;
    bool existe = false;
    // Unknown counts as there: a refused delete of nothing harms nothing.
    if (!enEspera([&] { return m_session->stat(destino, anterior, existe); }))
        existe = true;
    const int modo = existe && !anterior.directory ? anterior.mode : -1;

    const qsizetype barra = destino.lastIndexOf(u'/');
    const QString temporal = destino.left(barra + 1) + u'.' + destino.mid(barra + 1)
        + QStringLiteral(".parcial");
    if (!sube(temporal)) {
        if (nadaMovio() && sube(destino))
            return true;
        registraFallo();
        borraTemporal(temporal);
        return false;
    }
    // Given before the rename, so that the target is never there with another mode.
    const bool conModo = modo < 0 || daModo(temporal, modo);
    const auto renombra = [&] {
        return ordena({orden(QStringLiteral("RNFR"), temporal),
                       orden(QStringLiteral("RNTO"), destino)});
    };
    bool borrado = false;
    if (renombra()
        || (existe && (borrado = ordena({orden(QStringLiteral("DELE"), destino)})) && renombra())) {
        if (!conModo)
            avisaModo(remoto, modo);
        return true;
    }
    // The server does not put a file in place by renaming: this upload goes under its own name,
    // and the session's next ones too once that worked (a target that takes no file at all, as a
    // folder, says nothing of the server's renames).
    if (!sube(destino)) {
        registraFallo();
        if (borrado) {
            m_avisos << QStringLiteral("El archivo ") + remoto
                    + QStringLiteral(" se eliminó del servidor para reemplazarlo, pero el nuevo "
                                     "no se pudo poner en su lugar: quedó entero con el nombre ")
                    + temporal + u'.';
            return false;
        }
        borraTemporal(temporal);
        return false;
    }
    m_subidaDirecta = true;
    // A file sent over another keeps its mode; one sent where the old one was deleted does not.
    if (borrado && modo >= 0 && !daModo(destino, modo))
        avisaModo(remoto, modo);
    borraTemporal(temporal);
    return true;
}

namespace {

QString octal(int modo)
{
    return QString::number(modo, 8).rightJustified(3, u'0');
}

} // namespace

bool cFTP::daModo(const QString &camino, int modo)
{
    return ordena({orden(QStringLiteral("SITE CHMOD ") + octal(modo), camino)});
}

void cFTP::avisaModo(const QString &remoto, int modo)
{
    m_avisos << QStringLiteral("El servidor no permitió dar a ") + remoto
            + QStringLiteral(" los permisos que tenía (") + octal(modo)
            + QStringLiteral("): quedó con los que el servidor da a un archivo nuevo.");
}

// A temporary file left on the server is named to the person; the failure already recorded is
// the one the caller reports.
void cFTP::borraTemporal(const QString &temporal)
{
    if (ordena({orden(QStringLiteral("DELE"), temporal)}))
        return;
    ftp::Entry queda;
    bool existe = false;
    if (enEspera([&] { return m_session->stat(temporal, queda, existe); }) && !existe)
        return;
    m_avisos << QStringLiteral("No se pudo eliminar del servidor el archivo temporal ") + temporal
            + QStringLiteral(": elimínelo a mano.");
}

bool cFTP::SimpleFTPPutFile(const QString &sLocal, const QString &sRemote)
{
    QFile local(sLocal);
    if (!local.open(QIODevice::ReadOnly))
        return registraLocal(local, QStringLiteral("SimpleFtpPutFile"));
    qint64 leidos = 0;
    const auto sube = [&](const QString &destino) {
        local.seek(0);
        leidos = 0;
        const ftp::Session::Source fuente = [&](char *data, qint64 max) {
            const qint64 n = local.read(data, max);
            leidos += qMax<qint64>(n, 0);
            return n;
        };
        return m_session->upload(destino, m_ascii, local.size(), fuente);
    };
    return reemplazaEntero(
        sRemote, sube, [&] { return leidos == 0; },
        [&] { registra(QStringLiteral("SimpleFtpPutFile")); });
}

bool cFTP::SimpleFTPGetFile(const QString &sLocal, const QString &sRemote)
{
    // Written beside the target, which is replaced only by a whole file.
    QSaveFile local(sLocal);
    if (!local.open(QIODevice::WriteOnly)) {
        registraCodigo(5, QStringLiteral("Acceso denegado.\r\n"), QString(),
                       QStringLiteral("SimpleFtpGetFile"));
        return false;
    }
    ftp::LineEnds texto;
    const ftp::Session::Sink destino = [&](const char *data, qint64 size) {
        const QByteArray bytes = comoLlegan(texto, data, size);
        return local.write(bytes) == bytes.size();
    };
    if (!m_session->download(ruta(sRemote), destino))
        return registra(QStringLiteral("SimpleFtpGetFile"));
    if (local.commit())
        return true;
    registraCodigo(5, QStringLiteral("Acceso denegado.\r\n"), QString(),
                   QStringLiteral("SimpleFtpGetFile"));
    return false;
}

bool cFTP::FTPUploadFile(const QString &sLocal, const QString &sRemote)
{
    m_avisos.clear();
    const QString local = sLocal.trimmed();
    const QString remoto = sRemote.trimmed();
    if (local.isEmpty() || remoto.isEmpty())
        return sinNombre(QStringLiteral("FtpOpenFile:PutFile"));
    QFile archivo(local);
    if (!archivo.open(QIODevice::ReadOnly))
        return registraLocal(archivo, QStringLiteral("FtpOpenFile:PutFile"));
    const qint64 size = archivo.size();
    std::unique_ptr<Progress> progreso;
    bool leido = true;
    const auto sube = [&](const QString &destino) {
        if (!leido || !archivo.seek(0))
            return leido = false;
        progreso = std::make_unique<Progress>(*this, size, true);
        const ftp::Session::Source fuente = [&](char *data, qint64 max) -> qint64 {
            const qint64 n = archivo.read(data, max);
            if (n < 0) {
                leido = false;
                return -1;
            }
            progreso->avanza(n);
            return n;
        };
        return m_session->upload(destino, m_ascii, size, fuente);
    };
    const auto nadaMovio = [&] { return leido && progreso->movidos() == 0; };
    const auto registraFallo = [&] {
        if (!leido) {
            registraLocal(archivo, QStringLiteral("InternetWriteFile"));
            return;
        }
        // Refused before any byte moved: the server would not open the file.
        registra(progreso->movidos() == 0 && size > 0 ? QStringLiteral("FtpOpenFile:PutFile")
                                                      : QStringLiteral("InternetWriteFile"));
    };
    if (!reemplazaEntero(remoto, sube, nadaMovio, registraFallo))
        return false;
    progreso->termina();
    FrmNotificacionRecepcioon::instance().LblProgreso->setText(
        MuestraMB(progreso->movidos(), progreso->movidos()));
    return true;
}

// Every failure leaves words of its own as the last error; one the central error handler has
// already put before the person is marked so (FallaMostrada), so that nobody tells it twice.
bool cFTP::FTPDownloadFile(const QString &sLocal, const QString &sRemote)
{
    m_avisos.clear();
    const QString local = sLocal.trimmed();
    const QString remoto = sRemote.trimmed();
    if (local.isEmpty() || remoto.isEmpty())
        return sinNombre(QStringLiteral("FtpOpenFile:GetFile"));
    const qint64 size = GetFTPFileSize(remoto);
    if (size == -1) {
        // Listed once, gone now: removed or renamed since the folder was read.
        registraCodigo(2, QStringLiteral("El archivo ") + remoto
                           + QStringLiteral(" ya no está en el servidor: pudo haber sido "
                                            "eliminado o renombrado después de leer la carpeta. "
                                            "Refresque la lista.\r\n"),
                       QString(), QStringLiteral("FtpFindFirstFile"));
        return false;
    }
    if (size < 0)
        return false;

    // The handler's own box tells a failure of these steps; what it told is kept as well.
    ado::Error contado;
    Steps pasos(
        [&](const ado::Error &error) {
            contado = error;
            return ManejaError(error, 18, QStringLiteral("ftpdownloadfile"));
        },
        Steps::RetryIgnore);
    const auto dicho = [&] {
        registraCodigo(contado.number, contado.description + QStringLiteral("\r\n"), QString(),
                       QStringLiteral("ftpdownloadfile"));
        m_fallaMostrada = true;
        return false;
    };
    // Written beside the target, which is replaced only by a whole file: a failed download
    // leaves the file it was to replace as it was.
    QSaveFile archivo(local);
    std::unique_ptr<Progress> progreso;
    pasos.run([&] { progreso = std::make_unique<Progress>(*this, size, false); });
    pasos.run([&] {
        // Unbuffered: a failed write is seen at the block that made it.
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            runtimeerror::raise(runtimeerror::PathFileAccess, local);
    });
    if (pasos.left() || !archivo.isOpen())
        return dicho();

    // The file travels in binary type whatever the type chosen, so that the bytes received
    // compare with the server's size; a text file gets its line ends here. A block counts
    // only once all of it reached the file: Retry writes the rest of it, Ignore leaves the file
    // short and the download then fails instead of reporting a whole file.
    ftp::LineEnds texto;
    qint64 recibidos = 0;
    bool corto = false;
    const ftp::Session::Sink destino = [&](const char *data, qint64 n) {
        const QByteArray bytes = comoLlegan(texto, data, n);
        qint64 hecho = 0;
        pasos.run([&] {
            while (hecho < bytes.size()) {
                const qint64 w = archivo.write(bytes.constData() + hecho, bytes.size() - hecho);
                if (w <= 0)
                    runtimeerror::raise(runtimeerror::PathFileAccess, local);
                hecho += w;
            }
        });
        if (hecho < bytes.size()) {
            corto = true;
        } else {
            recibidos += n;
            if (progreso)
                progreso->avanza(n);
        }
        return !pasos.left();
    };
    const bool bajado = m_session->download(ruta(remoto), destino);
    if (!bajado || corto || recibidos != size) {
        archivo.cancelWriting();
        if (pasos.left())
            return dicho();
        if (corto)
            registraCodigo(runtimeerror::PathFileAccess,
                           QStringLiteral("No se pudo escribir todo el archivo ") + local
                               + QStringLiteral(": la bajada no se completó y el archivo "
                                                "anterior queda como estaba.\r\n"),
                           QString(), QStringLiteral("ftpdownloadfile"));
        else if (bajado)
            registraCodigo(ftp::Session::Dropped, QStringLiteral(
                               "La operación FTP no se completó porque se anuló la sesión.\r\n"),
                           QString(), QStringLiteral("InternetReadFile"));
        else
            registra(QStringLiteral("InternetReadFile"));
        return false;
    }
    bool puesto = false;
    pasos.run([&] {
        puesto = archivo.commit();
        if (!puesto)
            runtimeerror::raise(runtimeerror::PathFileAccess, local);
    });
    if (!puesto)
        return dicho();
    if (progreso)
        progreso->termina();
    return true;
}

// A transfer asked with a blank name.
bool cFTP::sinNombre(const QString &contexto)
{
    registraCodigo(123, QStringLiteral("No se indicó el nombre del archivo.\r\n"), QString(),
                   contexto);
    return false;
}

// A local file that could not be opened or read, named with the system's reason.
bool cFTP::registraLocal(const QFileDevice &archivo, const QString &contexto)
{
    const bool falta = !QFile::exists(archivo.fileName());
    registraCodigo(falta ? 2 : 5,
                   QStringLiteral("No se pudo leer el archivo local ") + archivo.fileName()
                       + QStringLiteral(": ")
                       + (falta ? QStringLiteral("no existe.") : archivo.errorString())
                       + QStringLiteral("\r\n"),
                   QString(), contexto);
    return false;
}

QString cFTP::MuestraMB(qint64 bytes, qint64 size) const
{
    const auto mb = [](qint64 valor) {
        QString t = text::regional().formatNumber(double(valor) / 1024.0 / 1024.0, 2, true);
        // The pattern has no digit before the separator below one.
        if (t.startsWith(u'0'))
            t.remove(0, 1);
        else if (t.startsWith(QStringLiteral("-0")))
            t.remove(1, 1);
        return t;
    };
    return mb(bytes) + QStringLiteral(" de ") + mb(size) + QStringLiteral(" MB");
}

bool cFTP::RenameFTPFile(const QString &sExisting, const QString &sNewName)
{
    return simple({orden(QStringLiteral("RNFR"), ruta(sExisting)),
                   orden(QStringLiteral("RNTO"), ruta(sNewName))},
                  QStringLiteral("RenameFTPFile"));
}

bool cFTP::CreateFTPDirectory(const QString &sDirectory)
{
    return simple({orden(QStringLiteral("MKD"), ruta(sDirectory))},
                  QStringLiteral("CreateFTPDirectory"));
}

bool cFTP::RemoveFTPDirectory(const QString &sDirectory)
{
    return simple({orden(QStringLiteral("RMD"), ruta(sDirectory))},
                  QStringLiteral("RemoveFTPDirectory"));
}

bool cFTP::DeleteFTPFile(const QString &sRemote)
{
    return simple({orden(QStringLiteral("DELE"), ruta(sRemote))}, QStringLiteral("DeleteFTPFile"));
}

QString cFTP::GetFTPDirectory()
{
    if (!m_session->isOpen()) {
        registraCodigo(ftp::Session::InvalidHandle, QStringLiteral("Controlador no válido.\r\n"),
                       QString(), QStringLiteral("FtpGetCurrentDirectory"));
        return QString();
    }
    return m_cwd;
}

QVariant cFTP::SetFTPDirectory(const QString &sDir)
{
    // The server resolves relative names and "..": ask it where we ended up.
    if (!simple({orden(QStringLiteral("CWD"), m_cwd),
                 m_session->command(QStringLiteral("CWD"), sDir, m_cwd),
                 orden(QStringLiteral("PWD"))},
                QStringLiteral("FtpSetCurrentDirectory")))
        return false;
    m_cwd = m_session->lastQuotedPath();
    return true;
}

void cFTP::FtpCreaArbolDirectorios(const QVariant &sDir)
{
    const QString destino = sDir.toString();
    const QString anterior = m_lastError;
    const bool existe = SetFTPDirectory(destino).toBool();
    if (!existe)
        m_lastError = anterior; // the first attempt records nothing
    QString camino;
    for (const QString &parte : destino.split(u'/')) {
        const QString nivel = parte.trimmed();
        if (nivel.isEmpty())
            continue;
        camino += u'/' + nivel;
        SetFTPDirectory(camino);
        if (!existe) {
            CreateFTPDirectory(camino.trimmed());
            SetFTPDirectory(camino);
        }
    }
}

qint64 cFTP::GetFTPFileSize(const QString &sFile)
{
    const QList<QByteArray> pedido = {orden(QStringLiteral("TYPE I")),
                                      orden(QStringLiteral("SIZE"), ruta(sFile))};
    if (ordena(pedido)) {
        bool ok = false;
        const qint64 size = m_session->replyText(QStringLiteral("213")).trimmed().toLongLong(&ok);
        if (ok)
            return size;
        return tamanoIlegible();
    }
    if (m_session->isOpen() && m_session->lastCode() == ftp::Session::ExtendedError) {
        const QString respuesta = m_session->lastResponse();
        // A server without SIZE (500, 502): the listing of the file's folder says it.
        if (respuesta.startsWith(QStringLiteral("500"))
            || respuesta.startsWith(QStringLiteral("502")))
            return tamanoListado(ruta(sFile));
        if (respuesta.startsWith(u'5'))
            return -1;
    }
    registra(QStringLiteral("FtpFindFirstFile"));
    return -2;
}

// A size the server gave in a form no size here can hold: the file is there, its size unknown.
qint64 cFTP::tamanoIlegible()
{
    registraCodigo(ftp::Session::InternalError,
                   QStringLiteral("El servidor informó un tamaño de archivo que no se puede "
                                  "leer.\r\n"),
                   QString(), QStringLiteral("FtpFindFirstFile"));
    return -2;
}

qint64 cFTP::tamanoListado(const QString &camino)
{
    const qsizetype barra = camino.lastIndexOf(u'/');
    const QString carpeta = barra > 0 ? camino.left(barra) : QStringLiteral("/");
    const QString nombre = camino.mid(barra + 1);
    QList<ftp::Entry> entradas;
    if (!enEspera([&] { return m_session->list(carpeta, entradas); })) {
        registra(QStringLiteral("FtpFindFirstFile"));
        return -2;
    }
    for (const ftp::Entry &e : entradas) {
        if (!e.directory && e.name == nombre)
            return e.size < 0 ? tamanoIlegible() : e.size;
    }
    return -1;
}

cDirList *cFTP::GetDirectoryListing(const QString &sFilter)
{
    auto lista = std::make_unique<cDirList>();
    m_ilegibles = 0;
    // A long listing is read and converted on the worker as well.
    const bool leido = enEspera([&] {
        QList<ftp::Entry> entradas;
        if (!m_session->list(m_cwd, entradas))
            return false;
        for (const ftp::Entry &e : entradas) {
            if (!coincideFiltro(e.name, sFilter))
                continue;
            const QDateTime cuando = localDe(e.modified);
            lista->Add(e.directory ? cDirList::AttrDirectory : cDirList::AttrNormal, cuando,
                       cuando, cuando, e.size, e.name);
        }
        return true;
    });
    m_directory = std::move(lista);
    m_listadoFallido = !leido;
    if (!leido) {
        registra(m_session->isOpen() ? QStringLiteral("InternetFindNextFile")
                                     : QStringLiteral("FtpFindFirstFile"));
        return nullptr;
    }
    m_ilegibles = m_session->lastUnreadable();
    return m_directory->Count() ? m_directory.get() : nullptr;
}
