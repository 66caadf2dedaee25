#include "platform/ado/connectionstring.h"

#include "platform/shell/shell.h"
#include "tests/support/programfolder.h"

#include <QDir>

#include <gtest/gtest.h>

using ado::ConnectionInfo;
using ado::parseConnectionString;

TEST(ConnectionString, ReadsTheProgramsTexts)
{
    struct Case
    {
        const char *text;
        ConnectionInfo::Kind kind;
        const char *server, *database, *user, *password;
        int timeout;
    };
    const Case cases[] = {
        {"PROVIDER=SQLOLEDB;Server=SRV01\\INST;Database =GESTION;UId=GESTION;Pwd=s3cr;et;"
         "Connect Timeout=5;",
         ConnectionInfo::SqlServer, "SRV01\\INST", "GESTION", "GESTION", "s3cr", 5},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=KQ;Password=x y;",
         ConnectionInfo::Oracle, "ORCL", "ORCL", "KQ", "x y", 15},
        {"DRIVER={SQL Server};SERVER=h,1433;DATABASE=db;UID=u;PWD={a;b}",
         ConnectionInfo::Odbc, "h,1433", "db", "u", "a;b", 15},
        {"DSN=base; uid = u ; pwd = p", ConnectionInfo::Odbc, "", "", "u", "p", 15},
        {"provider = sqloledb ; SERVER = SQLite ; Initial Catalog = \"a;b\" ; Timeout=7",
         ConnectionInfo::Sqlite, "SQLite", nullptr, "", "", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ConnectionInfo cinfo = parseConnectionString(QString::fromUtf8(c.text));
        EXPECT_EQ(cinfo.kind, c.kind);
        EXPECT_EQ(cinfo.server, QString::fromUtf8(c.server));
        if (c.database) {
            EXPECT_EQ(cinfo.database, QString::fromUtf8(c.database));
        }
        EXPECT_EQ(cinfo.user, QString::fromUtf8(c.user));
        EXPECT_EQ(cinfo.password, QString::fromUtf8(c.password));
        EXPECT_EQ(cinfo.connectTimeout, c.timeout);
    }
}

TEST(ConnectionString, SafeTextNeverShowsThePassword)
{
    for (const char *text : {"Server=s;Pwd=Secreto1;UId=u;", "Password='Secreto1';Server=s",
                             "PWD={Secreto1;x};DSN=d"}) {
        const QString safe = parseConnectionString(QString::fromUtf8(text)).safeText();
        EXPECT_FALSE(safe.contains(u"Secreto1")) << qPrintable(safe);
        EXPECT_TRUE(safe.contains(u"****")) << qPrintable(safe);
    }
}

TEST(ConnectionString, SqliteDatabasesAreFilesOfTheProgramFolder)
{
    TempProgramFolder folder;
    const QString base = QDir(folder.path()).filePath(QStringLiteral("GESTION.db"));
    EXPECT_EQ(parseConnectionString(QStringLiteral("Server=sqlite;Database=GESTION")).database,
              base);
    EXPECT_EQ(parseConnectionString(QStringLiteral("Server=sqlite;Database=demo.db")).database,
              QDir(folder.path()).filePath(QStringLiteral("demo.db")));
    EXPECT_EQ(parseConnectionString(QStringLiteral("Server=sqlite;Database=/tmp/x.db")).database,
              QStringLiteral("/tmp/x.db"));
    // The server's other databases lie beside the main one.
    EXPECT_EQ(ado::siblingDatabaseFile(QStringLiteral("/data/demo.db"),
                                       QStringLiteral("KQ_ESTADISTICAS")),
              QStringLiteral("/data/KQ_ESTADISTICAS.db"));
    EXPECT_EQ(ado::siblingDatabaseFile(QStringLiteral("/data/demo.db"), QStringLiteral("demo.db")),
              QStringLiteral("/data/demo.db"));
}

TEST(ConnectionString, ALoginGivenApartStaysOutOfTheMaskedText)
{
    TempProgramFolder folder;
    ConnectionInfo cinfo = parseConnectionString(
        QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=GESTION;App={a;b};UId=viejo;"));
    cinfo.setLogin(QStringLiteral("EMPRESA"), QStringLiteral("Se;cre}to"));
    EXPECT_EQ(cinfo.user, u"EMPRESA");
    EXPECT_EQ(cinfo.password, u"Se;cre}to");
    EXPECT_FALSE(cinfo.safeText().contains(u"Se;cre}to")) << qPrintable(cinfo.safeText());

    // The full text opens the same connection again, values with ";" or braces kept whole.
    const ConnectionInfo again = parseConnectionString(cinfo.fullText());
    EXPECT_EQ(again.kind, ConnectionInfo::Sqlite);
    EXPECT_EQ(again.database, cinfo.database);
    EXPECT_EQ(again.user, u"EMPRESA");
    EXPECT_EQ(again.password, u"Se;cre}to");
    EXPECT_EQ(again.attributes.value(QStringLiteral("app")), u"a;b");
}
