// The ODBC engine for real, on Debian's SQLite ODBC driver ("SQLite3" in odbcinst.ini) and a
// temporary database file.
#include "platform/ado/connection.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/recordset.h"
#include "platform/ado/driver.h"
#include "platform/ado/exception.h"
#include "platform/ado/odbc/odbcdriver.h"
#include "platform/text/currency.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ado;

namespace {

// Gives each test an open driver on a new database file with an empty MA_CUENTAS table. Members
// are destroyed in reverse order of declaration, so the driver goes before the folder that holds
// its file; keep m_folder declared first.
class SqliteOdbc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // m_driver without checking it.
        ASSERT_TRUE(m_folder.isValid());
        m_cinfo.kind = ConnectionInfo::Odbc;
        m_cinfo.attributes.insert(QStringLiteral("driver"), QStringLiteral("SQLite3"));
        m_cinfo.attributes.insert(QStringLiteral("database"), m_folder.filePath("test.db"));
        m_driver = makeOdbcDriver();
        ASSERT_TRUE(m_driver);
        // The exception is caught here only to add the command that lists the installed drivers,
        // as a missing SQLite3 entry is the likely cause.
        try {
            m_driver->open(m_cinfo, 5, &m_errors);
        } catch (const Exception &e) {
            FAIL() << "SQLite3 ODBC driver not usable (odbcinst -q -d): "
                   << e.description().toStdString();
        }
        // The declared types matter as much as the names, because the metadata tests expect MONEY,
        // BIT or DECIMAL(18,2) to come back as distinct ADO types. AUTOINCREMENT serves the
        // identity checks, and NOT NULL UNIQUE on Codigo serves the integrity failures.
        run("CREATE TABLE MA_CUENTAS (idCuenta INTEGER PRIMARY KEY AUTOINCREMENT,"
            " Codigo VARCHAR(20) NOT NULL UNIQUE, Nombre VARCHAR(60), Saldo MONEY,"
            " Alta TIMESTAMP, Activa BIT, Notas TEXT, Foto BLOB, Tasa REAL,"
            " Limite DECIMAL(18,2))");
    }

    QList<ResultSet> run(const char *sql) { return run(QString::fromUtf8(sql)); }
    QList<ResultSet> run(const QString &sql)
    {
        // Clearing first leaves in m_errors only what this statement reports. Tests that call
        // m_driver directly skip this step and keep earlier entries unless they clear the list
        // themselves.
        m_errors.clear();
        return m_driver->execute(sql, 5, &m_errors);
    }
    ResultSet select(const QString &sql)
    {
        const QList<ResultSet> results = run(sql);
        // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count does not
        // stop the test here. With no results value(0) gives a default ResultSet, which is why
        // callers assert the number of rows before indexing them.
        EXPECT_EQ(results.size(), 1);
        return results.value(0);
    }

    QTemporaryDir m_folder;
    ConnectionInfo m_cinfo;
    std::unique_ptr<Driver> m_driver;
    QList<Error> m_errors;
};

// The pointer leads into the caller's list, so it is good only while that list lives unchanged. It
// is null when no name matches, ignoring case.
const ColumnInfo *columnNamed(const QList<ColumnInfo> &columns, const QString &name)
{
    for (const ColumnInfo &column : columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

} // namespace

TEST_F(SqliteOdbc, QueriesReturnTypedValuesAndColumnMetadata)
{
    // This row leaves only Notas and Foto unset, while the next one sets nothing but Codigo. The
    // first shows typed values and the second shows nulls.
    run("INSERT INTO MA_CUENTAS (Codigo, Nombre, Saldo, Alta, Activa, Tasa, Limite) VALUES"
        " ('C1', 'Peña ñandú €', 1234.5, '2024-01-31 10:20:30', 1, 0.25, 99.5)");
    EXPECT_EQ(run("INSERT INTO MA_CUENTAS (Codigo) VALUES ('C2')").value(0).recordsAffected, 1);

    // The checks below go by position: Saldo is 3, the computed column is 9 and Limite is 10.
    // Adding or moving a column here means renumbering them.
    const ResultSet result = select(QStringLiteral(
        "SELECT idCuenta, Codigo, Nombre, Saldo, Alta, Activa, Notas, Foto, Tasa,"
        " Codigo || '-' AS Calculado, Limite FROM MA_CUENTAS ORDER BY idCuenta"));
    ASSERT_TRUE(result.hasColumns);
    ASSERT_EQ(result.columns.size(), 11);
    const struct { const char *name; int type; } types[] = {
        {"idCuenta", adInteger}, {"Codigo", adVarChar}, {"Saldo", adCurrency},
        {"Alta", adDBTimeStamp}, {"Activa", adBoolean}, {"Notas", adLongVarChar},
        {"Foto", adLongVarBinary}, {"Tasa", adDouble}, {"Limite", adNumeric},
    };
    for (const auto &t : types) {
        const ColumnInfo *column = columnNamed(result.columns, QString::fromUtf8(t.name));
        ASSERT_TRUE(column) << t.name;
        EXPECT_EQ(column->type, t.type) << t.name;
        EXPECT_EQ(column->baseTable, QStringLiteral("MA_CUENTAS")) << t.name;
        // Only the letters of the base name count here, as both sides are lowered before they are
        // compared.
        EXPECT_EQ(column->baseColumn.toLower(), QString::fromUtf8(t.name).toLower()) << t.name;
    }
    const ColumnInfo &id = result.columns.at(0);
    EXPECT_TRUE(id.key);
    EXPECT_TRUE(id.autoIncrement);
    EXPECT_FALSE(result.columns.at(1).key);
    EXPECT_EQ(result.columns.at(1).definedSize, 20);
    EXPECT_TRUE(result.columns.at(9).baseTable.isEmpty()) << "a computed column has no base";

    ASSERT_EQ(result.rows.size(), 2);
    const QVector<QVariant> &full = result.rows.at(0);
    EXPECT_EQ(full.at(0), QVariant(1));
    EXPECT_EQ(full.at(2).toString(), QStringLiteral("Peña ñandú €"));
    // value<>() converts when it can, so the held type is asserted first; otherwise a Saldo
    // delivered as some other type might pass. Limite, further down, is checked by value alone.
    ASSERT_EQ(full.at(3).metaType(), QMetaType::fromType<text::Currency>());
    EXPECT_EQ(full.at(3).value<text::Currency>(), text::Currency::fromString("1234.5"));
    EXPECT_EQ(full.at(4).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
    EXPECT_EQ(full.at(5), QVariant(true));
    EXPECT_EQ(full.at(8), QVariant(0.25));
    EXPECT_EQ(full.at(10).value<text::Currency>(), text::Currency::fromString("99.5"));

    const QVector<QVariant> &sparse = result.rows.at(1);
    // Position 9 is skipped because it is computed from Codigo and gives 'C2-', and 0 and 1 always
    // have a value. An invalid QVariant also answers true to isNull(), so isValid() is what tells
    // Null from Empty.
    for (int i : {2, 3, 4, 5, 6, 7, 8, 10}) {
        EXPECT_TRUE(sparse.at(i).isValid() && sparse.at(i).isNull())
            << "column " << i << " is Null, not Empty nor a value";
    }
}

// Every width of integer keeps its value (the wide ones travel as 64 bits), and a date alone or a
// time goes as what it is, not as its text.
TEST_F(SqliteOdbc, ParametersOfEveryWidthComeBackAsSent)
{
    // The unsigned values do not fit a signed type of their own width, so a wrong binding shows:
    // 4000000000 taken as a signed 32-bit number would come back as -294967296. The 64-bit values
    // are beyond 32 bits for the same reason.
    const struct
    {
        QVariant value;
        const char *expected;
    } cases[] = {
        {QVariant::fromValue<qint16>(-32768), "-32768"},
        {QVariant::fromValue<quint16>(65535), "65535"},
        {QVariant::fromValue<signed char>(-7), "-7"},
        {QVariant::fromValue<uchar>(200), "200"},
        {QVariant::fromValue<int>(-2147483647), "-2147483647"},
        {QVariant::fromValue<uint>(4000000000u), "4000000000"},
        {QVariant::fromValue<qint64>(Q_INT64_C(-9000000000000)), "-9000000000000"},
        {QVariant::fromValue<quint64>(Q_UINT64_C(9000000000000)), "9000000000000"},
        {QVariant::fromValue<float>(0.5f), "0.5"},
        {QVariant(QDate(2024, 2, 29)), "2024-02-29 00:00:00.000"},
        {QVariant(QTime(13, 5, 9)), "13:05:09"},
    };
    for (const auto &c : cases) {
        m_errors.clear();
        // The cast makes the database itself spell out what it received, so no conversion on the
        // way back can hide a wrong binding. A date alone is expected with a midnight time, and a
        // time without any date.
        const QList<ResultSet> results = m_driver->executeQuery(
            QStringLiteral("SELECT CAST(? AS TEXT)"), {c.value}, 5, &m_errors);
        ASSERT_EQ(results.size(), 1) << c.value.typeName();
        // value(0) at both levels gives an empty text when there is no row, so the comparison
        // fails instead of reading out of range.
        EXPECT_EQ(results.first().rows.value(0).value(0).toString(),
                  QString::fromLatin1(c.expected))
            << c.value.typeName();
    }
}

TEST_F(SqliteOdbc, ParametersBindByTypeAndLongValuesComeBackWhole)
{
    // Long enough for several chunks, with a character outside the BMP across the pieces.
    QString longText;
    // Each piece is six UTF-16 units, since the emoji takes two, which makes 120000 units in all.
    // The digit changes from piece to piece, so a lost or repeated chunk is likely to show in the
    // comparison.
    for (int i = 0; i < 20000; ++i)
        longText += QStringLiteral("ñ😀x%1|").arg(i % 10);
    QByteArray longBinary;
    // As 7 is odd, the product runs through all 256 byte values before it repeats. That includes
    // zero bytes, at which a reader of C strings would stop.
    for (int i = 0; i < 300000; ++i)
        longBinary.append(char(i * 7 % 256));

    // The order must match the column list of the INSERT. The quotes in the first two texts would
    // break the statement if they were spliced into it instead of bound.
    const QVariantList values = {QStringLiteral("K'1"), QStringLiteral("Año \"2024\""),
                                 text::Currency::fromString("-98765.4321").toVariant(),
                                 QDateTime(QDate(2023, 12, 24), QTime(23, 59, 58)), false,
                                 longText, longBinary, 1.5};
    EXPECT_EQ(m_driver->executeWithParameters(
                  QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Nombre, Saldo, Alta, Activa,"
                                 " Notas, Foto, Tasa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  values, &m_errors),
              1);
    // The table is new, so the first generated key is 1. It is read straight after the insert,
    // before another statement can change the answer.
    const QVariant identity = m_driver->lastIdentity();
    EXPECT_EQ(identity.toLongLong(), 1);

    // Nombre gets an invalid QVariant and the rest get typed nulls, Saldo's being a null QString.
    // All of them have to be stored as NULL.
    const QVariantList nulls = {QStringLiteral("K2"), QVariant(), QVariant(QMetaType::fromType<
                                QString>()), QVariant(QMetaType::fromType<QDateTime>()),
                                QVariant(QMetaType::fromType<bool>()),
                                QVariant(QMetaType::fromType<QString>()),
                                QVariant(QMetaType::fromType<QByteArray>()),
                                QVariant(QMetaType::fromType<double>())};
    m_driver->executeWithParameters(
        QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Nombre, Saldo, Alta, Activa, Notas,"
                       " Foto, Tasa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        nulls, &m_errors);
    EXPECT_EQ(m_driver->lastIdentity().toLongLong(), 2);

    const ResultSet result = select(QStringLiteral(
        "SELECT Codigo, Nombre, Saldo, Alta, Activa, Notas, Foto, Tasa FROM MA_CUENTAS"
        " ORDER BY idCuenta"));
    ASSERT_EQ(result.rows.size(), 2);
    const QVector<QVariant> &row = result.rows.at(0);
    EXPECT_EQ(row.at(0).toString(), values.at(0).toString());
    EXPECT_EQ(row.at(1).toString(), values.at(1).toString());
    EXPECT_EQ(row.at(2).value<text::Currency>(), text::Currency::fromString("-98765.4321"));
    EXPECT_EQ(row.at(3).toDateTime(), values.at(3).toDateTime());
    EXPECT_EQ(row.at(4), QVariant(false));
    EXPECT_EQ(row.at(5).toString().size(), longText.size());
    // EXPECT_TRUE on the comparison keeps a failure from printing the whole text, and the size
    // check above still hints at what went wrong. The binary value is handled the same way.
    EXPECT_TRUE(row.at(5).toString() == longText);
    EXPECT_EQ(row.at(6).toByteArray().size(), longBinary.size());
    EXPECT_TRUE(row.at(6).toByteArray() == longBinary);
    EXPECT_EQ(row.at(7), QVariant(1.5));
    // Starts at 1 because Codigo was given a value in this row.
    for (int i = 1; i < 8; ++i)
        EXPECT_TRUE(result.rows.at(1).at(i).isNull()) << "column " << i;

    // Rows changed: every match, or none.
    EXPECT_EQ(m_driver->executeWithParameters(
                  QStringLiteral("UPDATE MA_CUENTAS SET Tasa = ? WHERE Codigo LIKE ?"),
                  {qint64(3), QStringLiteral("K%")}, &m_errors),
              2);
    // A statement that matches nothing is an ordinary result with a count of 0, not an exception.
    EXPECT_EQ(m_driver->executeWithParameters(
                  QStringLiteral("DELETE FROM MA_CUENTAS WHERE Codigo = ?"),
                  {QStringLiteral("nadie")}, &m_errors),
              0);
}

TEST_F(SqliteOdbc, RollbackDiscardsAndCommitKeeps)
{
    // Each insert ends differently: R is rolled back, C is committed, and A runs outside any
    // transaction. The second begin also shows that a rollback leaves the connection ready for a
    // new transaction.
    m_driver->beginTransaction(&m_errors);
    run("INSERT INTO MA_CUENTAS (Codigo) VALUES ('R')");
    m_driver->rollback(&m_errors);
    m_driver->beginTransaction(&m_errors);
    run("INSERT INTO MA_CUENTAS (Codigo) VALUES ('C')");
    m_driver->commit(&m_errors);
    run("INSERT INTO MA_CUENTAS (Codigo) VALUES ('A')"); // back to one statement at a time

    // What another connection sees is what was committed.
    auto other = makeOdbcDriver();
    // The second driver opens the same file, so it cannot see changes still pending in the first.
    // A missing A would mean that commit did not bring back automatic commits.
    other->open(m_cinfo, 5, &m_errors);
    const ResultSet result =
        other->execute(QStringLiteral("SELECT Codigo FROM MA_CUENTAS ORDER BY Codigo"), 5,
                       &m_errors).value(0);
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows.at(0).at(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(result.rows.at(1).at(0).toString(), QStringLiteral("C"));
}

TEST_F(SqliteOdbc, FailuresCarryAdoNumbersAndSqlServerNatives)
{
    // This row is what turns the last case into a duplicate.
    run("INSERT INTO MA_CUENTAS (Codigo) VALUES ('DUP')");
    // A missing column and a syntax error share one ADO number, and so do the two constraint
    // failures. Only the native number tells them apart, so both are checked.
    const struct { const char *sql; qint32 number; qint32 native; } cases[] = {
        {"SELECT * FROM NO_EXISTE", errc::NoTable, native::NoSuchTable},
        {"SELECT NoExiste FROM MA_CUENTAS", errc::ErrorsInCommand, native::NoSuchColumn},
        {"SELEC 1", errc::ErrorsInCommand, native::Syntax},
        {"INSERT INTO MA_CUENTAS (Nombre) VALUES ('sin código')", errc::IntegrityViolation,
         native::NullNotAllowed},
        {"INSERT INTO MA_CUENTAS (Codigo) VALUES ('DUP')", errc::IntegrityViolation,
         native::DuplicateKey},
    };
    for (const auto &c : cases) {
        try {
            run(c.sql);
            // ADD_FAILURE records the problem and lets the loop go on, where FAIL would leave the
            // test and hide the remaining cases.
            ADD_FAILURE() << c.sql << " succeeded";
        } catch (const Exception &e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_EQ(e.error().nativeError, c.native) << c.sql;
            // run() emptied the list before executing, so the first entry belongs to this
            // statement. The assertion has to come before first(), which needs a list that is not
            // empty.
            ASSERT_FALSE(m_errors.isEmpty()) << c.sql;
            EXPECT_EQ(m_errors.first().nativeError, c.native) << c.sql;
            EXPECT_FALSE(m_errors.first().sqlState.isEmpty()) << c.sql;
        }
    }
}

TEST_F(SqliteOdbc, SchemaListsNameTablesExactlyWithTheirKeys)
{
    // '_' is a wildcard in catalog patterns: MA_X must not bring MAXX's columns.
    run("CREATE TABLE MAXX (Otra INTEGER)");
    run("CREATE TABLE MA_X (Uno INTEGER NOT NULL, Dos VARCHAR(5), PRIMARY KEY (Uno, Dos))");
    const QStringList tables = m_driver->tables(&m_errors);
    EXPECT_TRUE(tables.contains(QStringLiteral("MA_CUENTAS")));
    EXPECT_TRUE(tables.contains(QStringLiteral("MA_X")));
    // AUTOINCREMENT makes SQLite keep a sqlite_sequence table of its own, so there is at least one
    // internal table to leave out.
    for (const QString &table : tables)
        EXPECT_FALSE(table.startsWith(QLatin1String("sqlite_"))) << table.toStdString();

    // The name is given in brackets and in lower case, and must still find MA_X. If '_' acted as a
    // wildcard, Otra from MAXX would make three columns instead of two.
    const QList<ColumnInfo> columns = m_driver->tableColumns(QStringLiteral("[ma_x]"), &m_errors);
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.at(0).name, QStringLiteral("Uno"));
    EXPECT_TRUE(columns.at(0).key && columns.at(1).key);
    EXPECT_FALSE(columns.at(0).nullable);
    EXPECT_FALSE(columns.at(0).autoIncrement) << "a composite key is not numbered";
    EXPECT_EQ(columns.at(1).type, adVarChar);
    EXPECT_EQ(columns.at(1).definedSize, 5);

    const QList<ColumnInfo> accounts = m_driver->tableColumns(QStringLiteral("MA_CUENTAS"),
                                                              &m_errors);
    // The positions follow the CREATE TABLE of the fixture: 3 is Saldo and 9 is Limite, whose
    // DECIMAL(18,2) gives the precision and scale expected below.
    ASSERT_EQ(accounts.size(), 10);
    EXPECT_TRUE(accounts.at(0).key && accounts.at(0).autoIncrement);
    EXPECT_EQ(accounts.at(3).type, adCurrency);
    EXPECT_EQ(accounts.at(9).type, adNumeric);
    EXPECT_EQ(accounts.at(9).precision, 18);
    EXPECT_EQ(accounts.at(9).scale, 2);
    // An unknown table gives an empty list and no exception, so callers tell it by the missing
    // columns.
    EXPECT_TRUE(m_driver->tableColumns(QStringLiteral("NO_EXISTE"), &m_errors).isEmpty());
}

TEST_F(SqliteOdbc, QuotingAndAClosedConnection)
{
    // A quote inside the name is doubled, and then the whole name is quoted.
    EXPECT_EQ(m_driver->quoteName(QStringLiteral("Mi \"tabla\"")),
              QStringLiteral("\"Mi \"\"tabla\"\"\""));
    EXPECT_TRUE(m_driver->isOpen());
    m_driver->close();
    EXPECT_FALSE(m_driver->isOpen());
    try {
        // The closed driver must refuse with an exception of its own number, not with an empty
        // result.
        run("SELECT 1");
        FAIL() << "a closed connection ran a statement";
    } catch (const Exception &e) {
        EXPECT_EQ(e.number(), errc::ConnectionUnusable);
    }
    m_driver->close(); // closing twice is harmless
}

// A connection opened with what the program built, its login given apart, through the ODBC
// engine; the text read back keeps the password masked.
TEST_F(SqliteOdbc, AConnectionOpensWithALoginGivenApart)
{
    // Written through the fixture's driver outside a transaction, so the connection opened below
    // can already read it.
    run("INSERT INTO MA_CUENTAS (Codigo) VALUES ('C1')");
    // Works on a copy, which leaves the fixture's own settings without a login.
    ConnectionInfo cinfo = m_cinfo;
    cinfo.setLogin(QStringLiteral("u"), QStringLiteral("Clave77"));
    Connection connection;
    connection.open(cinfo);
    Recordset rs = connection.execute(QStringLiteral("SELECT Codigo FROM MA_CUENTAS"));
    // Reading a field needs a current row, so an empty recordset stops the test here.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).value().toString(), u"C1");
    EXPECT_FALSE(connection.connectionString().contains(u"Clave77"));
}
