/*
 * Turns a parsed ADO connection text into the text an ODBC driver manager accepts.
 * odbcConnectionText picks a builder by the kind of target, and the builders join "key=value;"
 * pairs, with driver names put in braces. Only the SQL Server builder takes the server field apart
 * into host, port and instance. No state is kept between calls: the environment variables that
 * name drivers are read afresh for each text.
 */
#include "platform/ado/odbc/odbcconnectiontext.h"

#include "platform/ado/connectionstring.h"
#include "platform/ado/exception.h"

#include <QRegularExpression>

namespace ado::odbc {

namespace {

const char *const kSqlServerDriverVariable = "KQ_SQLSERVER_ODBC_DRIVER";
const char *const kOracleDriverVariable = "KQ_ORACLE_ODBC_DRIVER";

// One "key=value;" pair; values that would break the text go between braces. FreeTDS ends a
// braced value at the "}" before the next ";" and knows no "}}" escape: a "}" inside stays as
// it is (only a value holding "};" cannot be written).
QString pair(const QString &key, const QString &value)
{
    // Separators, braces and outer white space would be misread or trimmed in a bare value. So
    // DATABASE with a;b becomes DATABASE={a;b}; while plain sales stays DATABASE=sales; and an
    // empty value gives DATABASE=; without braces.
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (value.contains(special))
        return key + QStringLiteral("={") + value + QStringLiteral("};");
    return key + QLatin1Char('=') + value + QLatin1Char(';');
}

QString driverPair(const QString &driver)
{
    return QStringLiteral("DRIVER={") + driver + QStringLiteral("};");
}

QString sqlServerText(const ConnectionInfo &cinfo)
{
    // FreeTDS stands in only when the variable is unset.
    const QString driver = qEnvironmentVariable(kSqlServerDriverVariable,
                                                QStringLiteral("FreeTDS"));
    const ServerAddress address = parseServerAddress(cinfo.server);
    QString text = driverPair(driver);
    if (address.instance.isEmpty())
        text += pair(QStringLiteral("SERVER"), address.host);
    else
        text += pair(QStringLiteral("SERVER"), address.host + QLatin1Char('\\')
                                                   + address.instance);
    // PORT and an instance name never appear together, because parseServerAddress leaves the
    // instance empty once it has found a port. "db1,1444" gives SERVER=db1;PORT=1444; and
    // "db1\SALES" gives SERVER=db1\SALES; alone.
    if (address.port > 0)
        text += pair(QStringLiteral("PORT"), QString::number(address.port));
    if (!cinfo.database.isEmpty())
        text += pair(QStringLiteral("DATABASE"), cinfo.database);
    text += pair(QStringLiteral("UID"), cinfo.user);
    text += pair(QStringLiteral("PWD"), cinfo.password);
    text += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
    return text;
}

QString oracleText(const ConnectionInfo &cinfo)
{
    const QString driver = qEnvironmentVariable(kOracleDriverVariable);
    // A variable holding only blanks counts as unset, and the failure comes here, before any
    // connection is tried.
    if (driver.trimmed().isEmpty()) {
        throw Exception(errc::Fail,
                        QStringLiteral("No ODBC driver for Oracle is configured: set %1 to the "
                                       "driver's name in odbcinst.ini.")
                            .arg(QLatin1String(kOracleDriverVariable)),
                        QStringLiteral("ODBC"));
    }
    // The explicit data source wins, then the database, then the server name.
    QString dataSource = cinfo.attributes.value(QStringLiteral("data source"));
    if (dataSource.isEmpty())
        dataSource = cinfo.database.isEmpty() ? cinfo.server : cinfo.database;
    return driverPair(driver) + pair(QStringLiteral("DBQ"), dataSource)
           + pair(QStringLiteral("UID"), cinfo.user) + pair(QStringLiteral("PWD"), cinfo.password);
}

QString odbcText(const ConnectionInfo &cinfo)
{
    QString text;
    for (auto it = cinfo.attributes.cbegin(); it != cinfo.attributes.cend(); ++it) {
        const QString &key = it.key();
        // These comparisons are case-sensitive, so they rely on attribute keys being in lower
        // case. Every other key goes to the driver under its own name.
        if (key == QLatin1String("provider") || key == QLatin1String("connect timeout")
            || key == QLatin1String("connection timeout"))
            continue;
        // The parser took the braces off a driver's name; unixODBC wants them back.
        if (key == QLatin1String("driver"))
            text += driverPair(it.value());
        else
            text += pair(key, it.value());
    }
    return text;
}

} // namespace

ServerAddress parseServerAddress(const QString &server)
{
    ServerAddress address;
    QString text = server.trimmed();
    // "host,port" and "host:port" (one colon only: "::1" is an address, not a port).
    qsizetype separator = text.lastIndexOf(QLatin1Char(','));
    if (separator < 0 && text.count(QLatin1Char(':')) == 1)
        separator = text.indexOf(QLatin1Char(':'));
    if (separator >= 0) {
        bool ok = false;
        const int port = text.mid(separator + 1).trimmed().toInt(&ok);
        // Only a number from 1 to 65535 is cut off as a port. Otherwise the text stays whole, so
        // "db1,abc" keeps its comma and becomes the host name.
        if (ok && port > 0 && port < 65536) {
            address.port = port;
            text = text.left(separator).trimmed();
        }
    }
    // The port is already gone here, so "db1\SALES,1444" arrives as "db1\SALES" with port 1444 and
    // ends as host db1, port 1444 and no instance.
    const qsizetype backslash = text.indexOf(QLatin1Char('\\'));
    if (backslash >= 0) {
        // A port, when given too, wins over the instance's look-up.
        if (address.port == 0)
            address.instance = text.mid(backslash + 1).trimmed();
        // The rest still passes the local-name test below: ".\SALES" gives host localhost with
        // instance SALES.
        text = text.left(backslash).trimmed();
    }
    // SQL Server's names for this machine.
    if (text.isEmpty() || text == QLatin1String(".")
        || text.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("localhost");
    address.host = text;
    return address;
}

QString odbcConnectionText(const ConnectionInfo &cinfo)
{
    // With no default label, a compiler that checks enum switches can warn when a new kind is
    // added but not handled here. A value without a case would get the SQL Server text.
    switch (cinfo.kind) {
    case ConnectionInfo::Oracle:
        return oracleText(cinfo);
    case ConnectionInfo::Odbc:
        return odbcText(cinfo);
    case ConnectionInfo::SqlServer:
    case ConnectionInfo::Sqlite:
        break;
    }
    return sqlServerText(cinfo);
}

} // namespace ado::odbc
