/*
 * Checks the connection text that odbcConnectionText builds from a ConnectionInfo, by comparing
 * strings without opening a connection. The SQL Server and Oracle cases depend on environment
 * settings for the driver name, so ScopedEnv fixes them first and the result does not hang on the
 * machine. The last case starts from a connection string and sends what the parser made of it
 * through the same function.
 */
#include "platform/ado/connectionstring.h"
#include "platform/ado/exception.h"
#include "platform/ado/odbc/odbcconnectiontext.h"

#include "tests/support/scopedenv.h"

#include <gtest/gtest.h>

using ado::ConnectionInfo;
using ado::odbc::odbcConnectionText;

namespace {

ConnectionInfo sqlServer(const QString &server)
{
    ConnectionInfo cinfo;
    cinfo.kind = ConnectionInfo::SqlServer;
    cinfo.server = server;
    cinfo.database = QStringLiteral("GESTION");
    cinfo.user = QStringLiteral("GESTION");
    // A semicolon separates the keywords of an ODBC connection string, so this password has to
    // come out wrapped in braces.
    cinfo.password = QStringLiteral("clave;con{llaves}");
    return cinfo;
}

} // namespace

TEST(OdbcConnectionText, SqlServerGoesThroughFreeTdsInEveryServerForm)
{
    const ScopedEnv driver("KQ_SQLSERVER_ODBC_DRIVER", QByteArray());
    const QString tail = QStringLiteral("DATABASE=GESTION;UID=GESTION;PWD={clave;con{llaves}};"
                                        "TDS_Version=7.4;ClientCharset=UTF-8;");
    // A port after a comma or a colon becomes PORT. When both an instance and a port are given the
    // port wins and INST is dropped. Blanks are trimmed, and "(local)" and "." turn into
    // localhost.
    const struct { const char *server; const char *address; } cases[] = {
        {"SRV01", "SERVER=SRV01;"},
        {"SRV01\\INST", "SERVER=SRV01\\INST;"},
        {"SRV01,1500", "SERVER=SRV01;PORT=1500;"},
        {"SRV01:1500", "SERVER=SRV01;PORT=1500;"},
        {"SRV01\\INST,1500", "SERVER=SRV01;PORT=1500;"},
        {" 10.0.0.5 , 1433 ", "SERVER=10.0.0.5;PORT=1433;"},
        {"(local)", "SERVER=localhost;"},
        {".\\SQLEXPRESS", "SERVER=localhost\\SQLEXPRESS;"},
    };
    for (const auto &c : cases) {
        const QString expected = QStringLiteral("DRIVER={FreeTDS};") + QString::fromUtf8(c.address)
                                 + tail;
        EXPECT_EQ(odbcConnectionText(sqlServer(QString::fromUtf8(c.server))).toStdString(),
                  expected.toStdString())
            << c.server;
    }
}

TEST(OdbcConnectionText, DriverNamesComeFromSettings)
{
    const ScopedEnv sqlServerDriver("KQ_SQLSERVER_ODBC_DRIVER", "TDS 1.3");
    EXPECT_TRUE(odbcConnectionText(sqlServer(QStringLiteral("SRV")))
                    .startsWith(QStringLiteral("DRIVER={TDS 1.3};SERVER=SRV;")));

    ConnectionInfo oracle;
    oracle.kind = ConnectionInfo::Oracle;
    oracle.database = QStringLiteral("ORCL");
    // Both fields hold ORCL, so the DBQ expected below does not tell which one supplies it.
    oracle.attributes.insert(QStringLiteral("data source"), QStringLiteral("ORCL"));
    oracle.user = QStringLiteral("GESTION");
    oracle.password = QStringLiteral("pw");
    {
        const ScopedEnv oracleDriver("KQ_ORACLE_ODBC_DRIVER", "Oracle 19 ODBC driver");
        EXPECT_EQ(odbcConnectionText(oracle).toStdString(),
                  "DRIVER={Oracle 19 ODBC driver};DBQ=ORCL;UID=GESTION;PWD=pw;");
    }
    // Oracle has no fallback driver, unlike SQL Server, so an empty setting must raise an error
    // that names the variable.
    const ScopedEnv noDriver("KQ_ORACLE_ODBC_DRIVER", QByteArray());
    try {
        odbcConnectionText(oracle);
        FAIL() << "an Oracle text needs its driver setting";
    } catch (const ado::Exception &e) {
        EXPECT_EQ(e.number(), ado::errc::Fail);
        EXPECT_TRUE(e.description().contains(QLatin1String("KQ_ORACLE_ODBC_DRIVER")));
    }
}

TEST(OdbcConnectionText, OdbcTextPassesItsOwnAttributesButTheProvider)
{
    const ConnectionInfo cinfo = ado::parseConnectionString(
        QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=/tmp/a b.db;"
                       "Connect Timeout=3;Pwd=x"));
    ASSERT_EQ(cinfo.kind, ConnectionInfo::Odbc);
    // The connect timeout is left out along with the provider, and the blank in the path needs no
    // braces.
    EXPECT_EQ(odbcConnectionText(cinfo).toStdString(),
              "database=/tmp/a b.db;DRIVER={SQLite3};pwd=x;");
}
