#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP server (pyftpdlib) on 127.0.0.1 at a free port, serving a temporary root.
class LocalFtpServer
{
public:
    LocalFtpServer();
    ~LocalFtpServer();

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    QString root() const { return m_root.path(); }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // The STOR, RNFR, RNTO, DELE and SITE CHMOD commands the server took since the last call,
    // each with its path from the root ("STOR carpeta/a.txt"), names in their bytes.
    QList<QByteArray> takeCommands();

    static QString user() { return QStringLiteral("ana"); }
    static QString password() { return QStringLiteral("s3creto"); }

private:
    QTemporaryDir m_root;
    QTemporaryDir m_logFolder;
    QProcess m_process;
    int m_port = 0;
};
