#include "platform/ado/exception.h"
#include "signon/parametrossesion.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString shortcutForm = QStringLiteral(
    " ; @server=SRV01; @dbname=GESTION; @usuario=ANA; @Password=; @ParametroAdicional=;"
    " vorn@ ; @UsuarioLogeado = ; @Caja=;");

// The value read, or nothing when the key is absent; `error` gets the run-time error raised.
std::optional<QString> read(const QString &parameters, const QString &key,
                            const QString &before = QString(), int *error = nullptr)
{
    QString value = before;
    if (error)
        *error = 0;
    try {
        if (!readSessionParameter(parameters, key, value))
            return std::nullopt;
    } catch (const ado::Exception &e) {
        if (error)
            *error = e.number();
    }
    return value;
}

struct ReadCase
{
    const char *parameters;
    const char *key;
    std::optional<QString> expected;
    int error = 0;
};

TEST(ParametrosSesion, ReadsEachKeyByTheFamilysRule)
{
    const QList<ReadCase> cases = {
        {"", "@Caja", std::nullopt},
        {"@Caja=1;", "@Caja", QStringLiteral("1")},
        {"@Caja=;", "@Caja", QStringLiteral("")},
        {"; @UsuarioLogeado = JUAN ;", "@UsuarioLogeado", QStringLiteral("JUAN")},
        {"@SERVER=SRV02;", "@server", QStringLiteral("SRV02")},
        {"@DbName=Base;", "@dbname", QStringLiteral("Base")},
        {"@ParametroAdicional=A=B;", "@ParametroAdicional", QStringLiteral("AB")},
        {"@Menu=x; @ParametroAdicional=123", "@ParametroAdicional", QStringLiteral("123")},
        // Without a closing ";" @ParametroAdicional takes the 19 characters after its key;
        // any other key is not read (error 5) and keeps what it held.
        {"@ParametroAdicional=12345678901234567890123", "@ParametroAdicional",
         QStringLiteral("123456789012345678")},
        {"@server=S; @Caja=5", "@Caja", QStringLiteral("previo"), 5},
        {"@Caja=1; @UsuarioLogeado=ANA", "@UsuarioLogeado", QStringLiteral("previo"), 5},
        {"@usuario=ANA;@Password= 4F5A=;", "@Password", QStringLiteral("4F5A")},
        // "@usuario" is found at the start of "@UsuarioLogeado" when it has no field of its own.
        {"@UsuarioLogeado=ANA;", "@usuario", QStringLiteral("LogeadoANA")},
        {"@UsuarioLogeado=ANA;", "@UsuarioLogeado", QStringLiteral("ANA")},
    };
    for (const ReadCase &c : cases) {
        int error = -1;
        EXPECT_EQ(read(QString::fromUtf8(c.parameters), QString::fromUtf8(c.key),
                       QStringLiteral(" =previo "), &error),
                  c.expected)
            << c.parameters << " / " << c.key;
        EXPECT_EQ(error, c.error) << c.parameters;
    }
}

TEST(ParametrosSesion, TheShortcutFormReadsBack)
{
    EXPECT_EQ(read(shortcutForm, QStringLiteral("@server")), QStringLiteral("SRV01"));
    EXPECT_EQ(read(shortcutForm, QStringLiteral("@dbname")), QStringLiteral("GESTION"));
    EXPECT_EQ(read(shortcutForm, QStringLiteral("@usuario")), QStringLiteral("ANA"));
    EXPECT_EQ(read(shortcutForm, QStringLiteral("@UsuarioLogeado")), QStringLiteral(""));
    EXPECT_EQ(read(shortcutForm, QStringLiteral("@Password")), QStringLiteral(""));
    EXPECT_EQ(read(shortcutForm, QStringLiteral("@Caja")), QStringLiteral(""));
    EXPECT_EQ(read(shortcutForm, QStringLiteral("@Menu")), std::nullopt);

    SessionParameters shortcut;
    shortcut.server = QStringLiteral("SRV01");
    shortcut.dbName = QStringLiteral("GESTION");
    shortcut.usuario = QStringLiteral("ANA");
    EXPECT_EQ(buildSessionParameters(shortcut), shortcutForm);
}

TEST(ParametrosSesion, TheTemplateWrittenByALauncherReadsBackKeyByKey)
{
    SessionParameters values;
    values.server = QStringLiteral("SRV01\\SQL2008#");
    values.dbName = QStringLiteral("GESTION");
    values.usuario = QStringLiteral("GESTION");
    values.encodedPassword = QStringLiteral("4F2A9C");
    values.parametroAdicional = QStringLiteral("CLI 0001");
    values.usuarioLogeado = QStringLiteral("ANA");
    values.caja = QStringLiteral("3");
    const QString text = buildSessionParameters(values);
    EXPECT_TRUE(text.startsWith(u' '));
    EXPECT_TRUE(text.endsWith(u';'));
    EXPECT_TRUE(text.contains(QLatin1String("; vorn@ ;")));

    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("@server"), values.server},
        {QStringLiteral("@dbname"), values.dbName},
        {QStringLiteral("@usuario"), values.usuario},
        {QStringLiteral("@Password"), values.encodedPassword},
        {QStringLiteral("@ParametroAdicional"), values.parametroAdicional},
        {QStringLiteral("@UsuarioLogeado"), values.usuarioLogeado},
        {QStringLiteral("@Caja"), values.caja},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(read(text, key), value) << qPrintable(key);
}

TEST(ParametrosSesion, TheIniFormEndsWithTheMarkerAndStillReadsEveryKey)
{
    const QString text = buildIniSessionParameters(QStringLiteral("SRV"), QStringLiteral("DB"),
                                                   QStringLiteral("Kelquar"),
                                                   QStringLiteral("ABCD"));
    EXPECT_EQ(text, QStringLiteral("@server=SRV; @dbname= DB; @usuario= Kelquar; @Password= "
                                   "ABCD; @ParametroAdicional=; @Caja=1;vorn@"));
    EXPECT_EQ(read(text, QStringLiteral("@Password")), QStringLiteral("ABCD"));
    EXPECT_EQ(read(text, QStringLiteral("@Caja")), QStringLiteral("1"));
    EXPECT_EQ(read(text, QStringLiteral("@UsuarioLogeado")), std::nullopt);
}

TEST(ParametrosSesion, ExtraeServidorKeepsTheHostBetweenSlashAndColon)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("SRV01"), QStringLiteral("SRV01")},
        {QStringLiteral("SRV01\\SQL2008"), QStringLiteral("SRV01\\SQL2008")},
        {QStringLiteral("SRV01:1433"), QStringLiteral("SRV01")},
        {QStringLiteral("tcp/SRV01:1433"), QStringLiteral("SRV01")},
        {QStringLiteral("a/b/c"), QStringLiteral("b/c")},
        {QStringLiteral(":1433"), QString()},
        {QStringLiteral("ORA1#"), QStringLiteral("ORA1#")},
    };
    for (const auto &[server, expected] : cases)
        EXPECT_EQ(ExtraeServidor(server), expected) << qPrintable(server);
}

} // namespace
