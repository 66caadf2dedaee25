#include "tests/ftp/ftpserver.h"

#include <QFile>

#include <ftw.h>
#include <stdio.h>

namespace {

// Names that are not UTF-8 are beyond Qt's own removal of the folder: removed byte for byte.
int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

} // namespace

LocalFtpServer::LocalFtpServer()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(KQ_FTP_SERVER_SCRIPT), m_root.path(), user(), password(),
                     m_logFolder.filePath(QStringLiteral("commands.log"))});
    if (!m_process.waitForStarted(5000))
        return;
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
    }
    m_port = m_process.readLine().trimmed().toInt();
}

LocalFtpServer::~LocalFtpServer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
    ::nftw(QFile::encodeName(m_root.path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

QList<QByteArray> LocalFtpServer::takeCommands()
{
    QFile log(m_logFolder.filePath(QStringLiteral("commands.log")));
    if (!log.open(QIODevice::ReadWrite))
        return {};
    const QList<QByteArray> lines = log.readAll().split('\n');
    log.resize(0);
    QList<QByteArray> out;
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            out << line;
    }
    return out;
}
