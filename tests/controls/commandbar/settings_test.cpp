#include "controls/commandbar/modutilkepbar.h"
#include "tests/controls/commandbar/barfixture.h"

#include <gtest/gtest.h>

using namespace ModUtilKepBar;

TEST(CommandLineValue, ReadsOneKeyOfTheParameterString)
{
    const QString key = QStringLiteral("@dbname");
    struct Case
    {
        const char *line;
        const char *value;
    };
    const Case cases[] = {
        {"; @DBNAME = Ventas ; @usuario=X", "Ventas"},
        {"@server=sqlite;@dbname=\" Mi Base \";", "Mi Base"},
        {"@dbname=\"", "\""},
        {"@dbname;@usuario=X", ""},
        {"@dbname=;@usuario=X", ""},
        {"@dbnames=x", ""},
        {"@usuario=X", ""},
        {"   ", ""},
        {"@dbname=Primera;@dbname=Segunda", "Primera"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(commandLineValue(QString::fromUtf8(c.line), key), QString::fromUtf8(c.value))
            << c.line;
    }
    EXPECT_EQ(commandLineValue(QStringLiteral("@dbname=x"), QStringLiteral("  ")), QString());
}

TEST(AddPathSeparator, EndsFoldersWithOneSeparator)
{
    EXPECT_EQ(AddPathSeparator(QStringLiteral("   ")), QString());
    EXPECT_EQ(AddPathSeparator(QStringLiteral(" /opt/vorn ")), QStringLiteral("/opt/vorn/"));
    EXPECT_EQ(AddPathSeparator(QStringLiteral("/opt/vorn/")), QStringLiteral("/opt/vorn/"));
    EXPECT_EQ(AddPathSeparator(QStringLiteral("vorn\\img")), QStringLiteral("vorn/img/"));
}

TEST(ResolveContext, UserAndDatabaseNames)
{
    EnvGuard env({"USERNAME", "Qtr_DBNAME", "GDBNAME", "DBNAME"});
    env.set("USERNAME", QStringLiteral(" pepe "));
    EXPECT_EQ(ResolveUserName(), QStringLiteral("pepe"));
    env.unset("USERNAME");
    EXPECT_FALSE(ResolveUserName().isEmpty());

    for (const char *name : {"Qtr_DBNAME", "GDBNAME", "DBNAME"})
        env.unset(name);
    EXPECT_EQ(ResolveDbName(), QStringLiteral("DEFAULT"));
    env.set("DBNAME", QStringLiteral("Tercera"));
    EXPECT_EQ(ResolveDbName(), QStringLiteral("Tercera"));
    env.set("GDBNAME", QStringLiteral(" Segunda "));
    EXPECT_EQ(ResolveDbName(), QStringLiteral("Segunda"));
    env.set("Qtr_DBNAME", QStringLiteral("Primera"));
    EXPECT_EQ(ResolveDbName(), QStringLiteral("Primera"));
}

TEST(IniValues, ReadAsTheProfileFunctionReadsThem)
{
    TempProgramFolder folder;
    EXPECT_EQ(ResolveIniPath(kIniFile), folder.filePath(kIniFile));
    EXPECT_EQ(ResolveIniPath(QStringLiteral("/etc/otro.ini")), QStringLiteral("/etc/otro.ini"));
    EXPECT_EQ(ResolveIniPath(QStringLiteral("  ")), QString());
    EXPECT_EQ(ReadIniValue(kIniFile, QStringLiteral("VornGestion"), QStringLiteral("PathSistema"),
                           QStringLiteral("def")),
              QStringLiteral("def"));

    writeIni(folder.filePath(QStringLiteral("ZQ418MT.ini")),
             {QStringLiteral("[VornGestion]"), QStringLiteral("PathSistema = /opt/vorn "),
              QStringLiteral("Vacio="), QStringLiteral("[vorngestion]"),
              QStringLiteral("Otra=no se lee")});
    EXPECT_EQ(ResolveIniPath(kIniFile), folder.filePath(QStringLiteral("ZQ418MT.ini")));
    EXPECT_EQ(ReadIniValue(kIniFile, QStringLiteral("VORNGESTION"), QStringLiteral("pathsistema"),
                           QString()),
              QStringLiteral("/opt/vorn"));
    EXPECT_EQ(ReadIniValue(kIniFile, QStringLiteral("VornGestion"), QStringLiteral("Vacio"),
                           QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(ReadIniValue(kIniFile, QStringLiteral("VornGestion"), QStringLiteral("Otra"),
                           QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(ReadIniValue(QString(), QStringLiteral("VornGestion"), QStringLiteral("PathSistema"),
                           QStringLiteral("def")),
              QStringLiteral("def"));
}
