#include "tests/support/db/testdatabase.h"

#include "platform/ado/exception.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/ado/sqlite/sqlitedriver.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

QString TestDatabase::schemaFolder()
{
    return QStringLiteral(KQ_SCHEMA_DIR);
}

QString TestDatabase::templateFile()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString file;
    if (file.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        file = dir->filePath(QStringLiteral("template.db"));
        ado::sqlite::createDatabase(file, ado::sqlite::scriptsIn(schemaFolder()));
    }
    return file;
}

TestDatabase::TestDatabase(const QString &databaseName)
{
    m_path = addSibling(databaseName);
    m_connection.open(connectionString());
}

TestDatabase::~TestDatabase()
{
    if (m_connection.state() == ado::adStateOpen)
        m_connection.close();
}

QString TestDatabase::connectionString() const
{
    return QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;UId=test;Pwd=test;")
        .arg(m_path);
}

QString TestDatabase::addSibling(const QString &databaseName)
{
    const QString file = QDir(m_dir.path()).filePath(databaseName + QStringLiteral(".db"));
    if (!QFile::copy(templateFile(), file))
        throw std::runtime_error("cannot copy the template database");
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

void TestDatabase::exec(const QString &sql)
{
    sqlite3 *db = nullptr;
    const QByteArray path = m_path.toUtf8();
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    ado::sqlite::SqliteDriver::prepareConnection(db);
    char *error = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(db, text.constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error);
    sqlite3_free(error);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw ado::Exception(ado::errc::Fail, message);
}
