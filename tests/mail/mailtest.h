#pragma once

#include "database/databases.h"
#include "database/session.h"
#include "mail/emailaux.h"
#include "mail/frmenviar.h"
#include "settings/config.h"
#include "tests/support/db/rows.h"
#include "tests/support/dbdll/dbtest.h"
#include "tests/support/pythonpeer.h"
#include "tests/support/smtptransactions.h"
#include "sharedwindows/msgboxtemporal.h"
#include "sharedwindows/msgboxtemporal_seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

// Test files and peers of this folder.
inline QString mailTestFile(const QString &name)
{
    return QStringLiteral(KQ_MAIL_TEST_FOLDER "/") + name;
}

// A local SMTP server (STARTTLS required, login ana@example.com / s3creto, the test certificate) writing
// what it receives into a folder; `behaviour` as smtpserver.py takes it (silent, refusing).
struct SmtpPeer
{
    explicit SmtpPeer(const QString &mode = QStringLiteral("starttls"),
                      const QString &behaviour = QStringLiteral("normal"))
        : server(mailTestFile(QStringLiteral("smtpserver.py")),
                 {out.path(), mode, QStringLiteral("ana@example.com"), QStringLiteral("s3creto"),
                  mailTestFile(QStringLiteral("localhost-cert.pem")),
                  mailTestFile(QStringLiteral("localhost-key.pem")), behaviour})
    {
    }
    int count() const
    {
        return int(QDir(out.path()).entryList({QStringLiteral("*.eml")}).size());
    }
    // The recipients of each transaction the server took a message in.
    QList<QStringList> transactions() const { return smtpTransactions(out.path()); }
    // The decoded message N (subject, envelope, bodies, attachments).
    QJsonObject received(int n) const
    {
        QProcess read;
        read.start(QStringLiteral("/usr/bin/python3"),
                   {mailTestFile(QStringLiteral("readmail.py")),
                    out.filePath(QString::number(n) + QStringLiteral(".eml"))});
        read.waitForFinished(10000);
        return QJsonDocument::fromJson(read.readAllStandardOutput()).object();
    }

    QTemporaryDir out;
    PythonPeer server;
};

// A local HTTPS server taking the uploads into a folder.
struct UploadPeer
{
    UploadPeer()
        : server(mailTestFile(QStringLiteral("httpsserver.py")),
                 {root.path(), mailTestFile(QStringLiteral("localhost-cert.pem")),
                  mailTestFile(QStringLiteral("localhost-key.pem"))})
    {
    }
    QStringList uploads() const
    {
        QFile log(root.filePath(QStringLiteral("uploads.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir root;
    PythonPeer server;
};

// The send form on a fresh database, signed in as ANA, with the installation's mail settings
// in the program folder, the test certificate trusted, and the timed notices recorded.
class MailTest : public DbTest
{
protected:
    MailTest()
    {
        sesion().usuario = QStringLiteral("ANA");
        gCorreosSeleccionados = QStringList{QString()};
        setMostradorMsgTemporal([this](const QString &mensaje, int, const QString &titulo, int) {
            avisos << titulo + QStringLiteral(": ") + mensaje;
        });
        instalacion();
        // The installation's bar icons, as the program folder holds them.
        const QDir iconos(QCoreApplication::applicationDirPath() + QStringLiteral("/img_menu"));
        QDir().mkpath(folder.filePath(QStringLiteral("img_menu")));
        for (const QString &icono : iconos.entryList({QStringLiteral("*.png")}))
            QFile::copy(iconos.filePath(icono),
                        folder.filePath(QStringLiteral("img_menu/") + icono));
    }
    ~MailTest() override
    {
        FrmEnviar &f = form();
        f.descarga();
        f.EnvioManual = f.MostrarAntes = f.pSilencioso = f.pSalir = false;
        f.ArchivoWeb.clear();
        f.archAdjunto.clear();
        f.TC.clear();
        f.IdComprobante.clear();
        f.Cuenta.clear();
        f.IdEvento.clear();
        setMostradorMsgTemporal(nullptr);
        sesion().usuario.clear();
        sesion().correo = CorreoUsuario();
    }

    static FrmEnviar &form() { return FrmEnviar::instancia(); }

    void instalacion(const QString &extra = QString())
    {
        QFile ini(folder.filePath(QStringLiteral("Instalacion.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[Correo]\r\nCertificados=" + mailTestFile(QStringLiteral("localhost-cert.pem"))
                   + "\r\nServidorWhatsapp=web.whatsapp.test\r\nLimiteProgramaCorreo=2\r\n"
                   + extra)
                      .toUtf8());
    }

    // Uploads go to the local HTTPS peer for the customer code C01 (the statistics database
    // holds it); `extra` adds installation settings.
    void publicaEn(const UploadPeer &peer, const QString &extra = QString())
    {
        instalacion(QStringLiteral("ServidorSubidas=127.0.0.1:%1\r\n").arg(peer.server.port())
                    + extra);
        QFile(folder.filePath(QStringLiteral("kqftp.exe"))).open(QIODevice::WriteOnly);
        DB_Dll &kq = gDB_DllEstadisticas();
        kq.OpenServerADODB(false, 3,
                           QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;")
                               .arg(tdb.addSibling(QStringLiteral("KQ_ESTADISTICAS"))),
                           false, false);
        GrabaCfgKQ(QStringLiteral("FTP_CODIGOCTA"), QStringLiteral("C01"));
    }

    // The account of the configuration store, on the local server.
    void cuenta(int puerto, const QString &clave = QStringLiteral("s3creto"))
    {
        GrabaDfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
        GrabaDfg(QStringLiteral("email_usuario"), QStringLiteral("ana@example.com"));
        GrabaDfg(QStringLiteral("email_password"), clave, QString(), false,
                 QStringLiteral("DATOS"), false);
        GrabaDfg(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        GrabaDfg(QStringLiteral("email_puerto"), QString::number(puerto));
    }

    // What the contact list's mail command does.
    FrmEnviar &abrePorMano(const QString &para)
    {
        FrmEnviar &f = form();
        f.EnvioManual = true;
        f.setTexto(0, Cfg(QStringLiteral("email_de")));
        f.setTexto(0, QStringLiteral("ventas@example.com"));
        f.setTexto(1, para);
        f.ArchivoWeb.clear();
        f.muestra();
        return f;
    }

    QString archivo(const QString &nombre, const QByteArray &contenido)
    {
        const QString ruta = archivos.filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }

    // The register's rows, the columns joined by "|" (by default Para, Status, CuentaEmail,
    // Asunto).
    QStringList registro(const QStringList &columnas = {QStringLiteral("Para"),
                                                        QStringLiteral("Status"),
                                                        QStringLiteral("CuentaEmail"),
                                                        QStringLiteral("Asunto")})
    {
        return rows::joined(tdb.connection(),
                            QStringLiteral("SELECT %1 FROM V_MA_EMAILMOV ORDER BY IdMov")
                                .arg(columnas.join(QStringLiteral(", "))));
    }

    ScriptedDialogs dialogs;
    QStringList avisos;
    QTemporaryDir archivos;
};
