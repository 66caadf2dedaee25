#pragma once

#include "ftp/cdirlist.h"

#include <QObject>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QFileDevice;

namespace ftp {
class LineEnds;
class Session;
}

// The FTP client: one connection at a time, file and folder operations on the server, block
// transfers that report their progress, and the text of the last failure. Nothing here raises
// an error: results say whether an operation worked and GetLastErrorMessage says why not.
// Sizes are 64-bit, so files of 2 GiB and more move and report correctly. A download is written
// beside its target and replaces it only when whole; an upload goes under a temporary name
// beside its target and is renamed over it when whole, keeping the replaced file's mode, where
// the server allows renaming. Names the server gives in bytes that are not UTF-8 are acted on
// with those very bytes (ftp::RemoteNames).
class cFTP : public QObject
{
    Q_OBJECT

public:
    // The unit of the progress events.
    static constexpr int BlockSize = 255;

    QVariant pProxyName;
    QVariant pProxyPass;
    // True: the transfers write into FrmNotificacionRecepcioon, false: into FrmMsg.
    bool OcultarMsg = false;

    explicit cFTP(QObject *parent = nullptr);
    ~cFTP() override;

    cDirList &Directory();
    QString GetLastErrorMessage() const { return m_lastError; }
    // The last failure was put before the person already (by the central error handler):
    // showing GetLastErrorMessage again would say it twice.
    bool FallaMostrada() const { return m_fallaMostrada; }
    // What the last upload could not do on the way, whether or not it placed the file: a mode
    // the server would not carry over, a temporary file it would not remove.
    QStringList Avisos() const { return m_avisos; }

    void CloseConnection();
    bool OpenConnection(const QString &sServer, const QString &sUser, const QString &sPassword,
                        int sPort = 21);

    bool SimpleFTPPutFile(const QString &sLocal, const QString &sRemote);
    bool SimpleFTPGetFile(const QString &sLocal, const QString &sRemote);
    bool FTPUploadFile(const QString &sLocal, const QString &sRemote);
    bool FTPDownloadFile(const QString &sLocal, const QString &sRemote);
    QString MuestraMB(qint64 bytes, qint64 size) const;

    bool RenameFTPFile(const QString &sExisting, const QString &sNewName);
    bool CreateFTPDirectory(const QString &sDirectory);
    bool RemoveFTPDirectory(const QString &sDirectory);
    bool DeleteFTPFile(const QString &sRemote);

    QString GetFTPDirectory();
    QVariant SetFTPDirectory(const QString &sDir);
    void FtpCreaArbolDirectorios(const QVariant &sDir);
    // The size of a remote file; -1 when it is missing, -2 when the server could not be asked
    // or gave a size too big to hold. A server that does not know SIZE is answered from the
    // folder's listing.
    qint64 GetFTPFileSize(const QString &sFile);
    // The entries of the current folder matching `sFilter` ("*.*" for all); nullptr when the
    // folder is empty or the listing failed (Directory() then holds what was read).
    cDirList *GetDirectoryListing(const QString &sFilter);
    // The last listing failed (an empty folder is no failure): GetLastErrorMessage says why.
    bool ListadoFallido() const { return m_listadoFallido; }
    // Lines of the last listing the server gave in a form that could not be read.
    int EntradasIlegibles() const { return m_ilegibles; }

    void SetTransferASCII() { m_ascii = true; }
    void SetTransferBinary() { m_ascii = false; }
    void SetModeActive() { m_passive = false; }
    void SetModePassive() { m_passive = true; }
    // A transfer is running, or a request waits on the server. Either lets window events run,
    // and every operation asked meanwhile is refused with "transfer in progress" (12110) as its
    // last error.
    bool Ocupado() const;

    // Seconds to connect, and of silence before a request is given up.
    void setTimeouts(int connectSeconds, int idleSeconds);

Q_SIGNALS:
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);
    // A request other than a transfer waits on the server (true) or has ended (false). It runs
    // on a worker thread while window events go on, so hosts keep painting; every operation
    // asked meanwhile is refused with "transfer in progress", as during a transfer.
    void EsperaServidor(bool esperando);

private:
    class Progress;
    QString ruta(const QString &nombre) const;
    QByteArray comoLlegan(ftp::LineEnds &texto, const char *data, qint64 size) const;
    qint64 tamanoListado(const QString &camino);
    qint64 tamanoIlegible();
    QByteArray orden(const QString &verbo, const QString &camino = QString()) const;
    bool ordena(const QList<QByteArray> &comandos);
    bool simple(const QList<QByteArray> &comandos, const QString &contexto);
    bool daModo(const QString &camino, int modo);
    void avisaModo(const QString &remoto, int modo);
    bool sinNombre(const QString &contexto);
    bool registraLocal(const QFileDevice &archivo, const QString &contexto);
    bool enEspera(const std::function<bool()> &pedido);
    bool reemplazaEntero(const QString &remoto, const std::function<bool(const QString &)> &sube,
                         const std::function<bool()> &nadaMovio,
                         const std::function<void()> &registraFallo);
    void borraTemporal(const QString &temporal);
    bool registra(const QString &contexto);
    void registraCodigo(int codigo, const QString &mensaje, const QString &respuesta,
                        const QString &contexto);

    std::unique_ptr<ftp::Session> m_session;
    std::unique_ptr<cDirList> m_directory;
    QString m_lastError;
    QString m_cwd;
    bool m_listadoFallido = false;
    bool m_fallaMostrada = false;
    // The server does not put files in place by renaming: uploads go straight to their names.
    bool m_subidaDirecta = false;
    QStringList m_avisos;
    int m_esperando = 0;
    int m_ilegibles = 0;
    bool m_ascii = true;
    bool m_passive = false;
};
