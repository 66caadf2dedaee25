#include "platform/ado/connection_seam.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/driver.h"
#include "platform/ado/exception.h"
#include "database/db_dll.h"

#include <gtest/gtest.h>

namespace {

// An Oracle server that records what reaches it; each statement touches one row and leaves
// the "no result" status behind, as the Oracle provider does.
struct Recorder
{
    QStringList calls;
};

class RecordingDriver : public ado::Driver
{
public:
    explicit RecordingDriver(Recorder *recorder) : m_recorder(recorder) {}
    QString engineName() const override { return QStringLiteral("oracle"); }
    void open(const ado::ConnectionInfo &, int, QList<ado::Error> *) override { m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QList<ado::ResultSet> execute(const QString &sql, int, QList<ado::Error> *errors) override
    {
        m_recorder->calls << sql;
        errors->append(ado::Error{265929, QStringLiteral("No result"), QString(), QString(), 0});
        ado::ResultSet result;
        if (sql.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
            result.hasColumns = true;
            ado::ColumnInfo column;
            column.name = QStringLiteral("A");
            result.columns << column;
        } else {
            result.recordsAffected = 1;
        }
        return {result};
    }
    qint64 executeWithParameters(const QString &, const QVariantList &,
                                 QList<ado::Error> *) override { return 0; }
    QVariant lastIdentity() override { return QVariant(); }
    void beginTransaction(QList<ado::Error> *) override { m_recorder->calls << "BEGIN"; }
    void commit(QList<ado::Error> *) override { m_recorder->calls << "COMMIT"; }
    void rollback(QList<ado::Error> *) override { m_recorder->calls << "ROLLBACK"; }
    QString defaultDatabase() const override { return QString(); }
    void setDefaultDatabase(const QString &, QList<ado::Error> *) override {}
    QStringList tables(QList<ado::Error> *) override { return {}; }
    QList<ado::ColumnInfo> tableColumns(const QString &, QList<ado::Error> *) override
    {
        return {};
    }
    QString quoteName(const QString &name) const override { return name; }

private:
    Recorder *m_recorder;
    bool m_open = false;
};

class OracleScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ado::setDriverFactory([this](const ado::ConnectionInfo &cinfo) {
            EXPECT_EQ(cinfo.kind, ado::ConnectionInfo::Oracle);
            return std::make_unique<RecordingDriver>(&recorder);
        });
        db.setServidor(QStringLiteral("ORA#"));
        db.setDBName(QStringLiteral("XE"));
        db.setUsuario(QStringLiteral("EMPRESA"));
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
    }
    void TearDown() override { ado::setDriverFactory(nullptr); }

    Recorder recorder;
    DB_Dll db;
};

} // namespace

TEST_F(OracleScript, ScriptsRunStatementByStatement)
{
    struct Case { QString script; QStringList calls; qint32 rows; QString left; };
    const QList<Case> cases = {
        {QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO A VALUES (1)\r\nCOMMIT TRANSACTION"),
         {QStringLiteral("BEGIN"), QStringLiteral("INSERT INTO A VALUES (1)"),
          QStringLiteral("COMMIT")},
         1, QString()},
        {QStringLiteral("INSERT INTO A VALUES (1)\r\nGO\r\nINSERT INTO A VALUES (2)"),
         {QStringLiteral("INSERT INTO A VALUES (1)"), QStringLiteral("INSERT INTO A VALUES (2)")},
         2, QString()},
        {QStringLiteral("SET NOCOUNT ON\r\nSELECT * FROM A"), {}, 0,
         QStringLiteral(" SELECT * FROM A")},
        {QStringLiteral("IF NOT EXISTS (SELECT 1 FROM T) CREATE TABLE T (A INT)"),
         {QStringLiteral("CREATE TABLE T (A INT)")}, 1, QString()},
        {QStringLiteral("BEGIN TRANS UPDATE T SET A = ISNULL(B, 0) WHERE C = '' ROLLBACK TRANS"),
         {QStringLiteral("BEGIN"), QStringLiteral("UPDATE T SET A = NVL(B, 0) WHERE C  IS NULL "),
          QStringLiteral("ROLLBACK")},
         1, QString()},
    };
    for (const Case &c : cases) {
        recorder.calls.clear();
        QString script = c.script;
        qint32 rows = 0;
        db.EjecutaConsultaSQL(script, rows);
        EXPECT_EQ(recorder.calls, c.calls) << c.script.toStdString();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(script, c.left);
        EXPECT_TRUE(db.gCnn.errors().isEmpty());
    }
}

TEST_F(OracleScript, QueriesAreTranslatedUnlessAskedNotTo)
{
    for (const bool convertir : {false, true}) {
        recorder.calls.clear();
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT TOP 1 A FROM T with(nolock)  WHERE B = 1");
        db.AbrirRecordset(sql, rs, std::nullopt, 0, 1, -1, convertir);
        ASSERT_EQ(recorder.calls.size(), 1);
        EXPECT_EQ(recorder.calls.first(),
                  convertir ? QStringLiteral("SELECT  A FROM T   WHERE B = 1  AND ROWNUM <= 1  ")
                            : sql);
        EXPECT_EQ(rs.state(), ado::adStateOpen);
    }
}
