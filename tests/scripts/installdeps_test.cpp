#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// scripts/install-deps.sh on a make-believe machine: id, dpkg-query, apt-cache, apt-get, sudo
// and odbcinst are stand-ins on a PATH that holds nothing else (but bash and env), and every
// call of apt-get, sudo and odbcinst's install is written down with the user it ran as.

namespace {

struct Machine
{
    int uid = 1000;
    bool sudo = true;
    QString missing{};         // packages dpkg-query does not find installed
    QString unknown{};         // packages this release has no candidate for
    bool aptFails = false;     // apt-get install fails
    bool odbcRegistered = true;
    bool odbcFails = false;    // odbcinst -i fails
};

struct Result
{
    int exitCode = -1;
    QString err;
    QStringList calls;
};

const char *const Stubs[][2] = {
    {"id", "echo \"$FAKE_UID\"\n"},
    {"dpkg-query",
     "pkg=${*: -1}\n"
     "for m in $FAKE_MISSING; do\n"
     "  [[ $m == \"$pkg\" ]] && { echo \"dpkg-query: no packages found matching $pkg\" >&2;"
     " exit 1; }\n"
     "done\n"
     "printf 'install ok installed'\n"},
    {"apt-cache",
     "for u in $FAKE_UNKNOWN; do [[ $u == \"$2\" ]] && exit 0; done\n"
     "printf '%s:\\n  Installed: (none)\\n  Candidate: 1.0-1\\n' \"$2\"\n"},
    {"apt-get",
     "echo \"apt-get $* [uid=$FAKE_UID ${DEBIAN_FRONTEND:-interactive}]\" >>\"$CALLS\"\n"
     "[[ $1 == install && -n $FAKE_APT_FAILS ]] && { echo 'E: Unable to fetch' >&2;"
     " exit 100; }\n"
     "exit 0\n"},
    // sudo clears the environment but takes NAME=value arguments, as its default policy does.
    {"sudo",
     "echo \"sudo $*\" >>\"$CALLS\"\n"
     "unset DEBIAN_FRONTEND\n"
     "while [[ $1 == *=* ]]; do export \"$1\"; shift; done\n"
     "FAKE_UID=0 exec \"$@\"\n"},
    {"odbcinst",
     "if [[ $1 == -q ]]; then [[ -n $FAKE_ODBC_REGISTERED ]]; exit; fi\n"
     "echo \"odbcinst $* [uid=$FAKE_UID]\" >>\"$CALLS\"\n"
     "[[ -n $FAKE_ODBC_FAILS ]] && { echo 'odbcinst: SQLInstallDriverEx failed with Invalid"
     " install path.' >&2; exit 1; }\n"
     "exit 0\n"},
};

Result install(const Machine &m)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    for (const auto &stub : Stubs) {
        const QString name = QString::fromLatin1(stub[0]);
        if (name == u"sudo" && !m.sudo)
            continue;
        const QString path = bin + u'/' + name;
        writeAll(path, "#!" + bash.toLocal8Bit() + "\n" + stub[1]);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    QFile::link(bash, bin + QStringLiteral("/bash"));
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("env")),
                bin + QStringLiteral("/env"));

    const QString calls = dir.filePath(QStringLiteral("calls"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), bin);
    env.insert(QStringLiteral("CALLS"), calls);
    env.insert(QStringLiteral("FAKE_UID"), QString::number(m.uid));
    env.insert(QStringLiteral("FAKE_MISSING"), m.missing);
    env.insert(QStringLiteral("FAKE_UNKNOWN"), m.unknown);
    if (m.aptFails)
        env.insert(QStringLiteral("FAKE_APT_FAILS"), QStringLiteral("1"));
    if (m.odbcRegistered)
        env.insert(QStringLiteral("FAKE_ODBC_REGISTERED"), QStringLiteral("1"));
    if (m.odbcFails)
        env.insert(QStringLiteral("FAKE_ODBC_FAILS"), QStringLiteral("1"));

    QProcess p;
    p.setProcessEnvironment(env);
    p.start(bash, {QStringLiteral(KQ_SOURCE_DIR "/scripts/install-deps.sh")});
    Result r;
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << "install-deps.sh did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    const QString logged = QString::fromUtf8(readAll(calls));
    if (logged != u"<missing>")
        r.calls = logged.split(u'\n', Qt::SkipEmptyParts);
    return r;
}

const QString Update = QStringLiteral("apt-get update -qq [uid=0 noninteractive]");
QString installOf(const QString &packages)
{
    return QStringLiteral("apt-get install -y -qq --no-install-recommends %1 "
                          "[uid=0 noninteractive]").arg(packages);
}
const QString ViaSudo = QStringLiteral("sudo DEBIAN_FRONTEND=noninteractive ");

} // namespace

TEST(InstallDeps, InstallsMissingPackagesAsRootOrThroughSudo)
{
    const struct {
        const char *name;
        Machine machine;
        QStringList calls;
    } cases[] = {
        {"nothing missing", {.uid = 1000, .sudo = false}, {}},
        {"root installs directly",
         {.uid = 0, .sudo = false, .missing = QStringLiteral("cmake xvfb")},
         {Update, installOf(QStringLiteral("cmake xvfb"))}},
        {"a user installs through sudo, which keeps the non-interactive setting",
         {.uid = 1000, .sudo = true, .missing = QStringLiteral("xvfb")},
         {ViaSudo + QStringLiteral("apt-get update -qq"), Update,
          ViaSudo + QStringLiteral("apt-get install -y -qq --no-install-recommends xvfb"),
          installOf(QStringLiteral("xvfb"))}},
        {"drivers the packages did not register are registered through sudo",
         {.uid = 1000, .sudo = true, .odbcRegistered = false},
         {ViaSudo + QStringLiteral("odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini"),
          QStringLiteral("odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini [uid=0]"),
          ViaSudo + QStringLiteral("odbcinst -i -d -f /usr/share/sqliteodbc/unixodbc.ini"),
          QStringLiteral("odbcinst -i -d -f /usr/share/sqliteodbc/unixodbc.ini [uid=0]")}},
    };
    for (const auto &c : cases) {
        const Result r = install(c.machine);
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err.toStdString();
        EXPECT_EQ(r.calls, c.calls) << c.name;
    }
}

TEST(InstallDeps, EveryFailureSaysWhatFailedAndWhatToDo)
{
    const struct {
        const char *name;
        Machine machine;
        QStringList says;
        int calls;
    } cases[] = {
        {"neither root nor sudo",
         {.uid = 1000, .sudo = false, .missing = QStringLiteral("xvfb xauth")},
         {QStringLiteral("these Debian packages are missing: xvfb xauth"),
          QStringLiteral("needs root; this user is not root, and sudo is missing"),
          QStringLiteral("    apt-get update && apt-get install -y --no-install-recommends "
                         "xvfb xauth\n")},
         0},
        {"a package the release lacks",
         {.uid = 0, .sudo = false, .missing = QStringLiteral("xvfb fonts-liberation2"),
          .unknown = QStringLiteral("fonts-liberation2")},
         {QStringLiteral("has no package named: fonts-liberation2\n"),
          QStringLiteral("Debian 12 or newer")},
         1},  // only the update ran
        {"apt-get install fails",
         {.uid = 0, .sudo = false, .missing = QStringLiteral("xvfb"), .aptFails = true},
         {QStringLiteral("'apt-get install' failed (see above) for: xvfb")}, 2},
        {"driver registration fails",
         {.uid = 0, .sudo = false, .odbcRegistered = false, .odbcFails = true},
         {QStringLiteral("registering the ODBC driver FreeTDS failed: odbcinst: "
                         "SQLInstallDriverEx failed with Invalid install path.")},
         1},
        {"driver registration without root or sudo",
         {.uid = 1000, .sudo = false, .odbcRegistered = false},
         {QStringLiteral("registering the ODBC driver FreeTDS needs root; this user is not "
                         "root, and sudo is missing"),
          QStringLiteral("odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini")},
         0},
    };
    for (const auto &c : cases) {
        const Result r = install(c.machine);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        for (const QString &text : c.says)
            EXPECT_TRUE(r.err.contains(text)) << c.name << ": no \"" << text.toStdString()
                                              << "\" in\n" << r.err.toStdString();
        EXPECT_EQ(r.calls.size(), c.calls) << c.name;
    }
}
