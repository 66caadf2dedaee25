#include "platform/ado/connection.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/text/currency.h"
#include "tests/support/db/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

using namespace ado;

// The recordset cases run once per engine. An engine case turns a fresh test database into the
// connection text that reaches it. The ODBC engine runs on Debian's SQLite ODBC driver
// ("SQLite3"), which takes SQLite's dialect as it stands.
struct EngineCase
{
    const char *name;
    std::function<QString(TestDatabase &)> connectionString;
};

// A database for Debian's SQLite ODBC driver: the schema's tables without their collation,
// which that driver does not know (same columns otherwise). Built once, copied for each test.
static QString odbcTemplate()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString file;
    if (!file.isEmpty())
        return file;
    dir = std::make_unique<QTemporaryDir>();
    file = dir->filePath(QStringLiteral("odbc.db"));
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    static const QRegularExpression collation(QStringLiteral("\\s+COLLATE\\s+CI_AS\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString &script : sqlite::scriptsIn(TestDatabase::schemaFolder())) {
        QFile in(script);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(script);
        const QByteArray sql = QString::fromUtf8(in.readAll()).remove(collation).toUtf8();
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK)
            << qPrintable(script) << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close_v2(db);
    return file;
}

static const EngineCase engines[] = {
    {"sqlite", [](TestDatabase &db) { return db.connectionString(); }},
    {"odbc", [](TestDatabase &db) {
         const QString file = QDir(db.folder()).filePath(QStringLiteral("odbc.db"));
         QFile::copy(odbcTemplate(), file);
         QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
         return QStringLiteral("Driver={SQLite3};Database=%1;").arg(file);
     }},
};

class RecordsetTest : public ::testing::TestWithParam<EngineCase>
{
protected:
    void SetUp() override
    {
        conn.open(GetParam().connectionString(db));
        run("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Cargo) VALUES "
            "(41, 'Ana', 'Ventas'), (42, 'Juan', 'Compras'), (43, 'Pedro', NULL)");
    }

    bool onOdbc() const { return std::string(GetParam().name) == "odbc"; }
    void run(const QString &sql) { conn.execute(sql); }
    QVariant scalar(const QString &sql) { return conn.execute(sql).field(0).value(); }
    Recordset openEditable(const QString &sql)
    {
        Recordset rs;
        rs.open(sql, conn, adOpenDynamic, adLockOptimistic);
        return rs;
    }
    static qint32 failureNumber(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Exception &e) {
            return e.number();
        }
        return 0;
    }

    TestDatabase db;
    Connection conn;
};

TEST_P(RecordsetTest, LookedUpRowIsChangedThroughItsKey)
{
    Recordset rs = openEditable(
        "SELECT * FROM MA_VINCULARI WHERE LTRIM(RTRIM(idcontacto)) ='42' LIMIT 1");
    ASSERT_FALSE(rs.bof());
    EXPECT_EQ(rs.value("IDCONTACTO").toInt(), 42);   // names without regard to case
    rs.setValue("Nombre_y_Apellido", QStringLiteral("Juan Pérez"));
    rs.setValue("mailPGCB", QStringLiteral("1"));
    rs.update();
    rs.close();
    EXPECT_EQ(scalar("SELECT Nombre_y_Apellido FROM MA_VINCULARI WHERE IdContacto = 42")
                  .toString(), "Juan Pérez");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MA_VINCULARI WHERE mailPGCB = 1").toInt(), 1);
}

TEST_P(RecordsetTest, TheProgramsLookupTextFindsItsBaseTable)
{
    // Through ODBC the text goes to the server as it stands, and the SQLite driver behind it
    // takes no TOP or table hints: the same look-up without them.
    const QString text = onOdbc()
        ? QStringLiteral("SELECT  * FROM MA_VINCULARI WHERE LTRIM(RTRIM(idcontacto)) ='42'")
        : QStringLiteral("SELECT TOP 1  * FROM MA_VINCULARI with(nolock) "
                         "WHERE LTRIM(RTRIM(idcontacto)) ='42'");
    Recordset rs = openEditable(text);
    ASSERT_EQ(rs.recordCount(), 1);
    rs.setValue("Cargo", QStringLiteral("Gerencia"));
    rs.update();
    EXPECT_EQ(scalar("SELECT Cargo FROM MA_VINCULARI WHERE IdContacto = 42").toString(),
              "Gerencia");
}

TEST_P(RecordsetTest, AddNewReadsTheIdentityBack)
{
    Recordset rs = openEditable("SELECT * FROM AUX_ERR WHERE 1 = 0");
    EXPECT_TRUE(rs.bof() && rs.eof());
    rs.addNew();
    rs.setValue("Proceso", QStringLiteral("prueba"));
    rs.update();
    const int first = rs.value("id").toInt();
    rs.addNew();
    rs.setValue("Proceso", QStringLiteral("otra"));
    rs.update();
    EXPECT_GT(first, 0);
    EXPECT_EQ(rs.value("id").toInt(), first + 1);
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Proceso FROM AUX_ERR WHERE id = %1").arg(first))
                  .toString(), "prueba");
}

TEST_P(RecordsetTest, ARowChangedMeanwhileIsNotOverwritten)
{
    Recordset rs = openEditable("SELECT * FROM MA_VINCULARI WHERE IdContacto = 42");
    Connection other;
    other.open(conn.connectionString());
    other.execute("UPDATE MA_VINCULARI SET Nombre_y_Apellido = 'Otro' WHERE IdContacto = 42");
    rs.setValue("Nombre_y_Apellido", QStringLiteral("Mío"));
    EXPECT_EQ(failureNumber([&] { rs.update(); }), errc::ConcurrencyViolation);
    EXPECT_FALSE(conn.errors().isEmpty());
    EXPECT_EQ(scalar("SELECT Nombre_y_Apellido FROM MA_VINCULARI WHERE IdContacto = 42")
                  .toString(), "Otro");
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("Nombre_y_Apellido").toString(), "Juan");

    // A row deleted meanwhile is not found either.
    other.execute("DELETE FROM MA_VINCULARI WHERE IdContacto = 42");
    EXPECT_EQ(failureNumber([&] { rs.deleteRecord(); }), errc::ConcurrencyViolation);
}

// requireUnchanged finds the row as read in every column, a Null one too, whatever is being
// edited; a change to any column or a delete by another connection is the conflict an update
// would meet.
TEST_P(RecordsetTest, ARowIsRequiredUnchangedInEveryColumn)
{
    const struct
    {
        const char *caso;
        const char *otro;   // what another connection does first; none: nothing
        qint32 esperado;
    } casos[] = {
        {"untouched", nullptr, 0},
        {"a column the edit leaves",
         "UPDATE MA_VINCULARI SET Cargo = 'Otro' WHERE IdContacto = 43", errc::ConcurrencyViolation},
        {"the Null column filled",
         "UPDATE MA_VINCULARI SET email = 'p@x.com' WHERE IdContacto = 43",
         errc::ConcurrencyViolation},
        {"deleted", "DELETE FROM MA_VINCULARI WHERE IdContacto = 43", errc::ConcurrencyViolation},
    };
    Connection other;
    other.open(conn.connectionString());
    for (const auto &c : casos) {
        run("DELETE FROM MA_VINCULARI WHERE IdContacto = 43");
        run("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Cargo) VALUES "
            "(43, 'Pedro', 'Ventas')");
        Recordset rs = openEditable("SELECT * FROM MA_VINCULARI WHERE IdContacto = 43");
        rs.setValue("Nombre_y_Apellido", QStringLiteral("Pedro Luis"));
        if (c.otro)
            other.execute(QString::fromLatin1(c.otro));
        EXPECT_EQ(failureNumber([&] { rs.requireUnchanged(); }), c.esperado) << c.caso;
        // Asking writes nothing: the edit is still pending.
        EXPECT_EQ(rs.editMode(), adEditInProgress) << c.caso;
        rs.cancelUpdate();
    }
}

TEST_P(RecordsetTest, TheFirstOfTwoFieldsWithOneNameWins)
{
    Recordset rs = openEditable(
        "SELECT *, IdContacto AS UDBASE, Cargo AS IDCONTACTO FROM MA_VINCULARI "
        "WHERE IdContacto = 41");
    EXPECT_EQ(rs.field("idcontacto").value().toInt(), 41);
    EXPECT_EQ(rs.field("UDBASE").value().toInt(), 41);
    EXPECT_EQ(rs.field(rs.fieldCount() - 1).value().toString(), "Ventas");
    // Each field writes its own base column. Through ODBC the drivers cannot tell an alias's
    // column (SQLite's driver names the alias itself): a second field claiming a column is
    // read-only there, never written to the column it names.
    rs.setValue("Nombre_y_Apellido", QStringLiteral("Ana María"));
    Field alias = rs.field(rs.fieldCount() - 1);
    if (onOdbc()) {
        EXPECT_EQ(failureNumber([&] { alias.setValue(QStringLiteral("Dirección")); }),
                  errc::ErrorsOccurred);
    } else {
        alias.setValue(QStringLiteral("Dirección"));
    }
    rs.update();
    EXPECT_EQ(scalar("SELECT Nombre_y_Apellido || '/' || Cargo || '/' || IdContacto "
                     "FROM MA_VINCULARI WHERE IdContacto = 41").toString(),
              onOdbc() ? "Ana María/Ventas/41" : "Ana María/Dirección/41");
}

TEST_P(RecordsetTest, BinaryFieldsTakeWholeValuesAndChunks)
{
    run("CREATE TABLE T_IMAGEN (Id INT PRIMARY KEY, Datos IMAGE)");
    QByteArray big(3 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 7) % 251);
    Recordset rs = openEditable("SELECT * FROM T_IMAGEN");
    rs.addNew();
    rs.setValue("Id", 1);
    for (qsizetype at = 0; at < big.size(); at += 1024)
        rs.field("Datos").appendChunk(big.mid(at, 1024));
    rs.update();
    rs.addNew();
    rs.setValue("Id", 2);
    rs.setValue("Datos", QByteArray("\x00\x01\x02", 3));
    rs.update();
    rs.close();

    Recordset back = conn.execute("SELECT Datos FROM T_IMAGEN ORDER BY Id");
    EXPECT_EQ(back.field(0).type(), adLongVarBinary);
    EXPECT_EQ(back.field(0).actualSize(), big.size());
    EXPECT_EQ(back.field(0).value().toByteArray(), big);
    QByteArray chunks;
    for (QVariant piece; !(piece = back.field(0).getChunk(100000)).isNull();)
        chunks += piece.toByteArray();
    EXPECT_EQ(chunks, big);
    back.moveNext();
    EXPECT_EQ(back.field(0).value().toByteArray(), QByteArray("\x00\x01\x02", 3));
}

TEST_P(RecordsetTest, ForwardOnlyOpensAreClientCursorsAllTheSame)
{
    Recordset rs;
    rs.open("SELECT * FROM MA_VINCULARI ORDER BY IdContacto", conn, adOpenForwardOnly,
            adLockReadOnly);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.value("IdContacto").toInt(), 43);
    EXPECT_TRUE(rs.value("Cargo").isNull());
    rs.movePrevious();
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.moveNext();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -3);
    EXPECT_EQ(failureNumber([&] { rs.moveNext(); }), errc::BofOrEof);
    EXPECT_EQ(failureNumber([&] { rs.value("Cargo"); }), errc::BofOrEof);
    EXPECT_EQ(failureNumber([&] { rs.field("NoExiste"); }), errc::ItemNotFound);
    rs.moveFirst();
    // Read-only: nothing can be changed.
    EXPECT_EQ(failureNumber([&] { rs.setValue("Cargo", QStringLiteral("x")); }),
              errc::NotSupported);
    EXPECT_EQ(failureNumber([&] { rs.addNew(); }), errc::NotSupported);
}

TEST_P(RecordsetTest, ClosingInTheMiddleOfAnEditIsRefused)
{
    Recordset rs = openEditable("SELECT * FROM MA_VINCULARI WHERE IdContacto = 41");
    rs.setValue("Cargo", QStringLiteral("x"));
    EXPECT_EQ(failureNumber([&] { rs.close(); }), errc::NotAllowedInContext);
    rs.cancelUpdate();
    rs.close();
    EXPECT_EQ(rs.state(), adStateClosed);
    EXPECT_EQ(scalar("SELECT Cargo FROM MA_VINCULARI WHERE IdContacto = 41").toString(),
              "Ventas");
    EXPECT_EQ(failureNumber([&] { rs.close(); }), errc::ObjectClosed);
}

TEST_P(RecordsetTest, MovingOffAChangedRowSavesIt)
{
    Recordset rs = openEditable("SELECT * FROM MA_VINCULARI ORDER BY IdContacto");
    rs.setValue("Cargo", QStringLiteral("Primero"));
    rs.moveNext();
    EXPECT_EQ(rs.editMode(), adEditNone);
    EXPECT_EQ(scalar("SELECT Cargo FROM MA_VINCULARI WHERE IdContacto = 41").toString(),
              "Primero");
}

TEST_P(RecordsetTest, DeleteByKeyAndByOriginalValues)
{
    Recordset rs = openEditable("SELECT * FROM MA_VINCULARI ORDER BY IdContacto");
    rs.moveNext();
    rs.deleteRecord();
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(failureNumber([&] { rs.value("IdContacto"); }), errc::DeletedRow);
    rs.moveNext();
    EXPECT_EQ(rs.value("IdContacto").toInt(), 43);
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MA_VINCULARI").toInt(), 2);

    // A table without a key: the row is found by every original value (Null included).
    run("INSERT INTO MA_VINCULARI_CUENTAS (IDCONTACTO, CUENTA) VALUES (1, 'A'), (1, 'B'), "
        "(2, NULL)");
    Recordset links =
        openEditable("SELECT * FROM MA_VINCULARI_CUENTAS ORDER BY IDCONTACTO, CUENTA");
    links.moveLast();
    links.setValue("CUENTA", QStringLiteral("C"));
    links.update();
    links.moveFirst();
    links.deleteRecord();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(IDCONTACTO || CUENTA, ',') FROM MA_VINCULARI_CUENTAS")
                  .toString(), "1B,2C");
}

TEST_P(RecordsetTest, AKeylessWriteBackChangesOneRowOrNone)
{
    // Equal pairs: a change through one of them would reach both.
    run("INSERT INTO MA_VINCULARI_CUENTAS (IDCONTACTO, CUENTA) VALUES (1, 'A'), (1, 'A'), "
        "(2, 'B')");
    Recordset links =
        openEditable("SELECT * FROM MA_VINCULARI_CUENTAS ORDER BY IDCONTACTO, CUENTA");
    links.setValue("CUENTA", QStringLiteral("Z"));
    EXPECT_EQ(failureNumber([&] { links.update(); }), errc::InsufficientKey);
    links.cancelUpdate();
    EXPECT_EQ(failureNumber([&] { links.deleteRecord(); }), errc::InsufficientKey);
    const auto pairs = [&] {
        return scalar("SELECT GROUP_CONCAT(IDCONTACTO || CUENTA, ',') FROM (SELECT * FROM "
                      "MA_VINCULARI_CUENTAS ORDER BY IDCONTACTO, CUENTA)").toString();
    };
    EXPECT_EQ(pairs(), "1A,1A,2B");
    // A row alone with its values changes as before.
    links.moveLast();
    links.setValue("CUENTA", QStringLiteral("C"));
    links.update();
    EXPECT_EQ(pairs(), "1A,1A,2C");
}

TEST_P(RecordsetTest, ValuesAreConvertedToTheFieldsType)
{
    Recordset rs = openEditable("SELECT * FROM MA_VINCULARI WHERE IdContacto = 41");
    EXPECT_EQ(failureNumber([&] { rs.setValue("mailOC", QStringLiteral("quizás")); }),
              errc::DataConversion);
    rs.setValue("mailOC", QStringLiteral("-1"));
    EXPECT_EQ(rs.value("mailOC"), QVariant(true));
    EXPECT_EQ(rs.field("mailOC").originalValue(), QVariant(false));
    EXPECT_EQ(failureNumber([&] { rs.setValue("IdContacto", QStringLiteral("12abc")); }),
              errc::DataConversion);
    rs.setValue("Cargo", QVariant());   // Empty and Null store NULL
    rs.update();
    EXPECT_TRUE(scalar("SELECT Cargo FROM MA_VINCULARI WHERE IdContacto = 41").isNull());
    // A new row without its required key: SQL Server's error, the edit kept for the caller.
    Recordset users = openEditable("SELECT * FROM TA_USUARIOS");
    users.addNew();
    users.setValue("Nombre", QStringLiteral("x"));
    EXPECT_EQ(failureNumber([&] { users.update(); }), errc::IntegrityViolation);
    EXPECT_EQ(conn.errors().item(0).nativeError, native::NullNotAllowed);
    EXPECT_EQ(users.editMode(), adEditAdd);
    users.cancelUpdate();
    EXPECT_EQ(users.recordCount(), 0);
}

TEST_P(RecordsetTest, AmountsTravelExactly)
{
    using text::Currency;
    const auto amount = [](const char *text) { return Currency::fromString(text).toVariant(); };
    Recordset rs = openEditable("SELECT * FROM MV_ASIENTOS WHERE 1 = 0");
    EXPECT_EQ(rs.field("Debe").type(), adCurrency);
    const QVariant given[] = {amount("1234.5678"), QVariant(0.1 + 0.2), amount("-98765.4321"),
                              QVariant(1.00005), QVariant(1.00015), QStringLiteral("12,5")};
    for (const QVariant &value : given) {
        rs.addNew();
        rs.setValue("Debe", value);
        rs.update();
    }
    rs.close();
    // Sums and comparisons work on the stored amounts; a computed 0.1 + 0.2 reads as 0.3.
    run("INSERT INTO MV_ASIENTOS (Debe, Haber) VALUES (0.1 + 0.2, 2.00025)");
    EXPECT_NEAR(scalar("SELECT SUM(Debe) FROM MV_ASIENTOS").toDouble(), -97515.7641, 1e-6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE Debe > 1").toInt(), 3);

    // Halves at the fifth decimal go to the even neighbour.
    const QVariant expected[] = {amount("1234.5678"), amount("0.3"), amount("-98765.4321"),
                                 amount("1"), amount("1.0002"), amount("12.5"), amount("0.3")};
    Recordset back = conn.execute("SELECT Debe, Haber FROM MV_ASIENTOS ORDER BY Id");
    ASSERT_EQ(back.recordCount(), 7);
    for (const QVariant &value : expected) {
        ASSERT_EQ(back.field("Debe").value().metaType(), QMetaType::fromType<Currency>());
        EXPECT_EQ(back.field("Debe").value().value<Currency>(), value.value<Currency>())
            << back.absolutePosition();
        back.moveNext();
    }
    back.moveLast();
    // A literal inserted by SQL text is rounded as SQL Server converts it (half away from
    // zero); Debian's SQLite driver keeps the literal, read back half to even.
    EXPECT_EQ(back.field("Haber").value().value<Currency>(),
              Currency::fromString(onOdbc() ? "2.0002" : "2.0003"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsetTest, ::testing::ValuesIn(engines),
                         [](const auto &info) { return std::string(info.param.name); });
