// contactos-makedb <file> <schema folder> [<demo folder>]: creates a database file for the
// SQLite engine from the schema's scripts and then the demo rows (<schema folder>/demo unless
// another folder is given). The sqlite3 tool cannot: the columns name the engine's collation.
#include "platform/ado/exception.h"
#include "platform/ado/sqlite/sqlitecreate.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: contactos-makedb <file> <schema folder> [<demo folder>]\n");
        return 2;
    }
    const QString schema = args.at(2);
    const QString demo = args.size() > 3 ? args.at(3)
                                         : QDir(schema).filePath(QStringLiteral("demo"));
    try {
        ado::sqlite::createDatabase(args.at(1), ado::sqlite::scriptsIn(schema)
                                                    + ado::sqlite::scriptsIn(demo));
    } catch (const ado::Exception &e) {
        std::fprintf(stderr, "contactos-makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
