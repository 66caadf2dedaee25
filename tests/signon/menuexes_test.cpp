#include "settings/globals.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "signon/menuexes.h"
#include "signon/parametrossesion.h"
#include "tests/support/openrecorder.h"
#include "tests/support/programfolder.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A signed-in session and a stub sibling program that records the argument it was handed.
class Launcher : public ::testing::Test
{
protected:
    Launcher()
    {
        DB_Dll &db = gDB_Dll();
        db.setServidor(QStringLiteral("SRV01\\SQL2008"));
        db.setDBName(QStringLiteral("GESTION"));
        sesion().usuario = QStringLiteral("ANA");
        sesion().clave = QStringLiteral("cl@ve;=x");
        sesion().caja = QStringLiteral("3");
        writeAll(folder.filePath(QStringLiteral("Hermano")),
                 "#!/bin/sh\nprintf '%s' \"$1\" > \"" + linea().toUtf8() + ".tmp\"\n"
                 "mv \"" + linea().toUtf8() + ".tmp\" \"" + linea().toUtf8() + "\"\n");
        QFile(folder.filePath(QStringLiteral("Hermano")))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Launcher() override
    {
        DB_Dll &db = gDB_Dll();
        db.setServidor(QString());
        db.setDBName(QString());
        sesion().usuario.clear();
        sesion().clave.clear();
        sesion().caja.clear();
    }

    QString linea() const { return folder.filePath(QStringLiteral("linea.txt")); }

    // What the sibling received (empty after five seconds without it).
    QString recibido() const
    {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFileInfo::exists(linea()) && reloj.elapsed() < 5000)
            QTest::qWait(20);
        const QString texto = QString::fromUtf8(readAll(linea()));
        QFile::remove(linea());
        return texto;
    }

    TempProgramFolder folder;
};

QString clave(const QString &parametros, const char *nombre)
{
    QString valor = QStringLiteral("<absent>");
    readSessionParameter(parametros, QString::fromLatin1(nombre), valor);
    return valor;
}

TEST_F(Launcher, TheSiblingReadsTheSameSession)
{
    const QStringList formas = {
        QStringLiteral("SHELL:Hermano"),
        QStringLiteral("hermano"),
        QStringLiteral("SHELL:") + QString(folder.filePath(QStringLiteral("Hermano")))
                                       .replace(u'/', u'\\'),
        QStringLiteral("SHELL:") + folder.filePath(QStringLiteral("Hermano")),
    };
    ScriptedDialogs dialogs;
    for (const QString &programa : formas) {
        QString extra = QStringLiteral("CFG vt_clientes;@server=OTRO @caja=9");
        qint32 pid = 0;
        MenuExes(programa, extra, pid);
        EXPECT_EQ(extra, u"vt_clientes;@server=OTRO @caja=9");
        EXPECT_GT(pid, 1) << programa.toStdString();

        const QString p = recibido();
        ASSERT_FALSE(p.isEmpty()) << programa.toStdString();
        EXPECT_EQ(clave(p, "@server"), u"SRV01\\SQL2008");
        EXPECT_EQ(clave(p, "@dbname"), u"GESTION");
        EXPECT_EQ(clave(p, "@UsuarioLogeado"), u"ANA");
        EXPECT_EQ(clave(p, "@Caja"), u"3");
        EXPECT_EQ(clave(p, "@ParametroAdicional"), u"vt_clientesserverOTRO caja9");
        EXPECT_EQ(gUtil().DecodificaTexto(clave(p, "@Password")), u"cl@ve;=x");
    }
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST_F(Launcher, APageOfTheLocalApplicationOpensOnTheDatabaseHost)
{
    OpenRecorder recorder;
    const QStringList servidores = {QStringLiteral("SRV01\\SQL2008"), QStringLiteral("SRV01/X")};
    for (const QString &servidor : servidores) {
        gDB_Dll().setServidor(servidor);
        QString extra;
        qint32 pid = 0;
        MenuExes(QStringLiteral("shell:HTTP://LOCALHOST:5055/app?id=1"), extra, pid);
        EXPECT_EQ(pid, 1);
        ASSERT_FALSE(recorder.urls().isEmpty());
        // The desktop receives the host in lower case, as URLs carry it.
        EXPECT_EQ(recorder.urls().last().toString(), u"http://srv01:5055/app?id=1")
            << servidor.toStdString();
    }
}

TEST_F(Launcher, AMissingProgramIsToldAfterTheErrorDialog)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerIgnore).answer(ui::AnswerOk);
    QString extra;
    qint32 pid = 0;
    MenuExes(QStringLiteral("SHELL:NoExiste"), extra, pid);
    EXPECT_EQ(pid, 0);
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_TRUE(dialogs.asked()[0].title.contains(u"MenuExes"));
    EXPECT_EQ(dialogs.asked()[1].text,
              u"Opcion no Implementada!\rComuniquese con su proveedor de sistemas");
    EXPECT_EQ(dialogs.asked()[1].icon(), ui::Critical);
}

} // namespace
