// `platform/filedb` — the outside-file drivers as one engine of `platform/ado`, added through
// `ado::addEngine` (`platform/ado/engines.h`): a connection text naming the text driver, the
// "SQLite3 ODBC Driver", the spreadsheet driver, the Jet provider or the FoxPro provider opens
// its file or folder read-only. Tables a statement names are read (CSV/TXT by our own reader,
// .xls through libfreexl, .dbf through shapelib, .mdb through mdbtools) into an in-memory SQLite
// database where the statement runs; an SQLite file is opened read-only and queried directly.
// "&" (and for dBase "+" with double-quoted texts) become SQLite's "||". The statements a caller
// runs come from the shared configuration (`Mapas_sql`), so they may only read: an SQLite
// authorizer allows reading actions alone (no ATTACH, writes, PRAGMA, VACUUM or transactions),
// and a statement SQLite does not call read-only is refused before it runs; the driver's own
// loading runs without it. Failures are ADO errors with a non-zero native number, as the drivers
// give them.

#pragma once

#include "platform/ado/driver.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

// The outside-file drivers behind one connection type of the database layer: a connection text
// that names the text driver, the SQLite ODBC driver, the spreadsheet driver, the Jet provider
// or the FoxPro provider opens the file (or folder) it names read-only. Each lists its tables
// and answers the SELECTs written for them, and refuses any other statement: the tables a
// statement names are read into an in-memory SQLite database and the statement runs there
// ([name] quoting, "&" and, for dBase, "+" with double-quoted texts are the source dialects'
// text joins).
namespace filedb {

enum class Kind { Text, Sqlite, Excel, Access, DBase };

class FileDriver : public ado::Driver
{
public:
    explicit FileDriver(Kind kind);
    ~FileDriver() override;

    QString engineName() const override { return QStringLiteral("files"); }
    void open(const ado::ConnectionInfo &cinfo, int timeoutSeconds,
              QList<ado::Error> *errors) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    QList<ado::ResultSet> execute(const QString &sql, int timeoutSeconds,
                                  QList<ado::Error> *errors) override;
    qint64 executeWithParameters(const QString &sql, const QVariantList &parameters,
                                 QList<ado::Error> *errors) override;
    QVariant lastIdentity() override { return QVariant(); }
    void beginTransaction(QList<ado::Error> *errors) override;
    void commit(QList<ado::Error> *errors) override {}
    void rollback(QList<ado::Error> *errors) override {}
    QString defaultDatabase() const override { return m_source; }
    void setDefaultDatabase(const QString &database, QList<ado::Error> *errors) override {}
    QStringList tables(QList<ado::Error> *errors) override;
    QList<ado::ColumnInfo> tableColumns(const QString &table, QList<ado::Error> *errors) override;
    QString quoteName(const QString &name) const override;

    // The statement as the in-memory engine runs it (text joins of the source dialect).
    static QString adaptStatement(const QString &sql, Kind kind);
    // The table names a statement reads (after FROM and JOIN), unquoted.
    static QStringList tablesNamed(const QString &sql);

private:
    [[noreturn]] void fail(const QString &description, qint32 native,
                           QList<ado::Error> *errors) const;
    void load(const QString &name, QList<ado::Error> *errors);
    QString textFileFor(const QString &name) const;

    Kind m_kind;
    QString m_source;   // the file, or the folder of the text and dBase files
    sqlite3 *m_db = nullptr;
    // The sheets or tables open() read from the file, so that tables() need not parse it again.
    QStringList m_names;
    bool m_namesRead = false;
    QHash<QString, bool> m_loaded;   // lower-cased names already in memory
};

// The engine for a connection text, or null when the text names none of these drivers.
std::unique_ptr<ado::Driver> driverFor(const ado::ConnectionInfo &cinfo);

// Adds the outside-file engine to the database layer (once; later calls do nothing).
void registerEngine();

} // namespace filedb
