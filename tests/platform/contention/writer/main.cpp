// kq_sqlite_writer <connection text> <mode> <arguments>, on a table
// carga (id identity, proceso, n, texto):
//   insert <process> <rows> <tx>  rows rows, by AddNew/Update and INSERT text in turn; with tx
//                                 1, ten to a transaction
//   hold <ms>                     holds the write lock ms milliseconds (prints "held")
//   hang <rows>                   commits rows rows, then opens a transaction, writes in it,
//                                 prints "ready" and waits to be killed
// Exit code 0 when every write went through; the failure is printed on standard error.
#include "platform/ado/connection.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

void insertRow(ado::Connection &c, ado::Recordset &rs, int process, int n)
{
    const QString text = QStringLiteral("fila %1 de %2").arg(n).arg(process);
    if (n % 2 == 0) {
        rs.addNew();
        rs.setValue(QStringLiteral("proceso"), process);
        rs.setValue(QStringLiteral("n"), n);
        rs.setValue(QStringLiteral("texto"), text);
        rs.update();
    } else {
        c.execute(QStringLiteral("INSERT INTO carga (proceso, n, texto) VALUES (%1, %2, '%3')")
                      .arg(process)
                      .arg(n)
                      .arg(text));
    }
}

void insert(ado::Connection &c, int process, int rows, bool transactions)
{
    ado::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM carga WHERE 1 = 0"), c, ado::adOpenStatic,
            ado::adLockOptimistic);
    for (int n = 0; n < rows; ++n) {
        if (transactions && n % 10 == 0)
            c.beginTrans();
        insertRow(c, rs, process, n);
        if (transactions && (n % 10 == 9 || n == rows - 1))
            c.commitTrans();
    }
}

void say(const char *word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kq_sqlite_writer <connection> <mode> <arguments>\n");
        return 2;
    }
    try {
        ado::Connection c;
        c.setCommandTimeout(30);
        c.open(args.at(1));
        const QString mode = args.at(2);
        if (mode == u"insert") {
            insert(c, args.at(3).toInt(), args.value(4).toInt(), args.value(5) == u"1");
        } else if (mode == u"hold") {
            c.beginTrans();
            c.execute(QStringLiteral("INSERT INTO carga (proceso, n) VALUES (0, 0)"));
            say("held");
            QThread::msleep(args.at(3).toULong());
            c.commitTrans();
        } else if (mode == u"hang") {
            insert(c, 1, args.at(3).toInt(), true);
            c.beginTrans();
            c.execute(QStringLiteral("INSERT INTO carga (proceso, n) VALUES (2, 0), (2, 1)"));
            say("ready");
            QThread::sleep(3600);
        } else {
            std::fprintf(stderr, "unknown mode\n");
            return 2;
        }
    } catch (const ado::Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.error().description));
        return 1;
    }
    return 0;
}
