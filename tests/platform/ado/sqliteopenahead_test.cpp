#include "platform/ado/connection.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqliteopenahead.h"
#include "tests/support/db/testdatabase.h"

#include <QDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace ado;
using sqlite::OpenAhead;

namespace {

QString connectionTo(const QString &file)
{
    return QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;").arg(file);
}

// Why opening `file` fails, in the connection's words.
QString openingError(const QString &file)
{
    Connection c;
    try {
        c.open(connectionTo(file));
    } catch (const Exception &e) {
        return e.error().description;
    }
    ADD_FAILURE() << "opened " << qPrintable(file);
    return QString();
}

} // namespace

TEST(OpenAhead, AConnectionTakesTheFileOpenedAheadReadyForTheProgramsSql)
{
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('A1', 'Ñandú')"));
    const int before = OpenAhead::taken();
    OpenAhead::start(sqliteFileFor(db.path()));
    OpenAhead::start(sqliteFileFor(db.path()));
    EXPECT_EQ(OpenAhead::pending(), 1);

    Connection c;
    c.open(connectionTo(db.path()));
    EXPECT_EQ(OpenAhead::taken(), before + 1);
    EXPECT_EQ(OpenAhead::pending(), 0);
    // The collation, LIKE and the engine's functions came with the handle.
    Recordset rs = c.execute(QStringLiteral(
        "SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion = 'ÑANDÚ ' AND Descripcion LIKE "
        "'ñan%' AND LEN(CODIGO + '  ') = 2"));
    EXPECT_EQ(rs.field(0).value().toInt(), 1);
    c.execute(QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'Otro' WHERE CODIGO = 'a1'"));
    EXPECT_EQ(db.connection().execute(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS"))
                  .field(0).value().toString().trimmed(),
              u"Otro");
}

TEST(OpenAhead, AFileThatDidNotOpenAheadFailsAsItWouldHaveAndAnotherFileWaitsForItsOwn)
{
    TestDatabase db;
    const QString missing = QDir(db.folder()).filePath(QStringLiteral("falta.db"));
    const QString expected = openingError(missing);
    ASSERT_FALSE(expected.isEmpty());
    const int before = OpenAhead::taken();
    OpenAhead::start(missing);
    EXPECT_EQ(openingError(missing), expected);
    EXPECT_EQ(OpenAhead::pending(), 0);

    const QString other = db.addSibling(QStringLiteral("OTRA"));
    OpenAhead::start(other);
    Connection c;
    c.open(connectionTo(db.path()));
    EXPECT_EQ(OpenAhead::taken(), before);
    EXPECT_EQ(OpenAhead::pending(), 1);
    const sqlite::OpenedFile opened = OpenAhead::take(other);
    EXPECT_NE(opened.db, nullptr);
    sqlite3_close_v2(opened.db);
}
