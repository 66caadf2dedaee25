// Start-up on the demo database: the time from process start to a signed-in user (before any
// window opens) and the number of statements start-up sends to the database. The program runs
// itself as a child for each measurement, so that the time covers loading and Qt's start.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/shell/shell.h"
#include "signon/accessdialog.h"
#include "startup/iniciaaplicacion.h"
#include "tests/support/db/faultinjection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int runs = 7;
const char *const childFlag = "--child";

// The child: signs in from the parameter string on the demo database of `folder`, then says
// how many statements that took and ends before any window opens.
int child(int argc, char *argv[])
{
    QApplication app(argc, argv);
    shell::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    databaseUi() = signOnWindows();
    FaultInjection counter;
    QString cadena;
    IniciaAplicacion(false, QString::fromLocal8Bit(argv[3]), cadena, 3);
    std::printf("signed-in %d\n", counter.executions());
    std::fflush(stdout);
    return 0;
}

QString demoPassword(const QString &file)
{
    ado::Connection c;
    c.open(QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;").arg(file));
    ado::Recordset rs;
    rs.open(QStringLiteral("SELECT Password FROM TA_USUARIOS WHERE Nombre = 'DEMO'"), c);
    const QString password = rs.field(0).value().toString();
    rs.close();
    c.close();
    return password;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], childFlag) == 0)
        return child(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString schema = QStringLiteral(KQ_SCHEMA_DIR);
    const QString demo = QDir(folder.path()).filePath(QStringLiteral("demo.db"));
    ado::sqlite::createDatabase(demo, ado::sqlite::scriptsIn(schema)
                                          + ado::sqlite::scriptsIn(schema + "/demo"));
    ado::sqlite::createDatabase(QDir(folder.path()).filePath(QStringLiteral("KQ_ESTADISTICAS.db")),
                                ado::sqlite::scriptsIn(schema)
                                    + ado::sqlite::scriptsIn(schema + "/demo-estadisticas"));
    const QString parameters = QStringLiteral("@server=sqlite;@dbname=demo.db;@usuario=DEMO;"
                                              "@Password=%1;@Caja=1;")
                                   .arg(demoPassword(demo));

    QList<qint64> times;
    int statements = -1;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TEMP"), folder.path());
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(childFlag), folder.path(), parameters});
        while (!process.canReadLine() && process.waitForReadyRead(30000)) {
        }
        const qint64 elapsed = clock.elapsed();
        const QByteArray line = process.readLine().trimmed();
        process.waitForFinished(30000);
        if (!line.startsWith("signed-in ")) {
            std::fprintf(stderr, "start-up did not sign in: %s\n%s\n", line.constData(),
                         process.readAllStandardError().constData());
            return 1;
        }
        statements = line.mid(10).toInt();
        times.append(elapsed);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to signed in (demo database, %d runs): best %lld ms, median %lld ms, "
                "worst %lld ms\n",
                runs, times.first(), times.at(runs / 2), times.last());
    std::printf("statements sent by one start-up: %d\n", statements);
    std::printf("target: under 300 ms -> %s\n", times.at(runs / 2) < 300 ? "met" : "NOT met");
    return 0;
}
