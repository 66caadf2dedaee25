#include "platform/filedb/filedriver.h"

#include "platform/ado/connectionstring.h"
#include "platform/ado/engines.h"
#include "platform/ado/exception.h"
#include "platform/filedb/dbfreader.h"
#include "platform/filedb/mdbreader.h"
#include "platform/filedb/textreader.h"
#include "platform/filedb/xlsreader.h"
#include "platform/text/findfile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

namespace filedb {

namespace {

const QStringList kTextSuffixes = {QStringLiteral("csv"), QStringLiteral("txt"),
                                   QStringLiteral("tab"), QStringLiteral("asc")};

QString quoted(const QString &name)
{
    QString n = name;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool isNameChar(QChar c)
{
    return !c.isSpace() && c != u',' && c != u'(' && c != u')' && c != u';';
}

// The word starting at `i` (letters, digits, underscores), empty when none starts there.
QString wordAt(const QString &sql, qsizetype i)
{
    qsizetype j = i;
    while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
        ++j;
    return sql.mid(i, j - i);
}

// Skips a quoted piece starting at `i` (its opening character there); returns the index after.
qsizetype skipQuoted(const QString &sql, qsizetype i)
{
    const QChar open = sql.at(i);
    const QChar close = open == u'[' ? QChar(u']') : open;
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql.at(j) == close) {
            if (close != u']' && j + 1 < sql.size() && sql.at(j + 1) == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

// Reads a table name at `i` (after blanks); returns it unquoted and moves `i` past it.
QString nameAt(const QString &sql, qsizetype &i)
{
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    if (i >= sql.size() || sql.at(i) == u'(')
        return QString();
    const QChar c = sql.at(i);
    if (c == u'[' || c == u'"' || c == u'`') {
        const qsizetype end = skipQuoted(sql, i);
        QString name = sql.mid(i + 1, end - i - 2);
        if (c != u'[')
            name.replace(QString(2, c), QString(c));
        i = end;
        return name;
    }
    const qsizetype start = i;
    while (i < sql.size() && isNameChar(sql.at(i)))
        ++i;
    return sql.mid(start, i - start);
}

QVariant columnValue(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                          sqlite3_column_bytes(st, c));
    case SQLITE_NULL:
        return ado::nullValue();
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    }
}

void bindValue(sqlite3_stmt *st, int index, const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// The statements a connection runs come from the shared configuration: they may read and
// nothing else (no ATTACH that creates a file, no writes, no PRAGMA).
int onlyReading(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// The authorizer stays on while the caller's statements are prepared and stepped (a statement
// may be prepared again when the schema changes); the driver's own loading runs without it.
class ReadingOnly
{
public:
    explicit ReadingOnly(sqlite3 *db)
        : m_db(db)
    {
        sqlite3_set_authorizer(m_db, onlyReading, nullptr);
    }
    ~ReadingOnly() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    ReadingOnly(const ReadingOnly &) = delete;
    ReadingOnly &operator=(const ReadingOnly &) = delete;

private:
    sqlite3 *m_db;
};

} // namespace

FileDriver::FileDriver(Kind kind)
    : m_kind(kind)
{
}

FileDriver::~FileDriver()
{
    close();
}

void FileDriver::fail(const QString &description, qint32 native, QList<ado::Error> *errors) const
{
    const ado::Error error{ado::errc::Fail, description, QStringLiteral("Microsoft OLE DB "
                                                                        "Provider for ODBC "
                                                                        "Drivers"),
                           QStringLiteral("HY000"), native};
    if (errors)
        errors->append(error);
    throw ado::Exception(error);
}

void FileDriver::open(const ado::ConnectionInfo &cinfo, int, QList<ado::Error> *errors)
{
    const auto &a = cinfo.attributes;
    switch (m_kind) {
    case Kind::Text:
    case Kind::Excel:
        m_source = a.value(QStringLiteral("dbq"));
        break;
    case Kind::Sqlite:
        m_source = a.value(QStringLiteral("database"));
        break;
    case Kind::Access:
    case Kind::DBase:
        m_source = a.value(QStringLiteral("data source"));
        break;
    }
    if (m_kind == Kind::Excel && m_source.isEmpty())
        m_source = a.value(QStringLiteral("data source"));
    m_source = m_source.trimmed();
    m_names.clear();
    m_namesRead = false;
    QString error;
    QStringList names;
    const QFileInfo info(m_source);
    switch (m_kind) {
    case Kind::Text:
    case Kind::DBase:
        if (!info.isDir())
            fail(QStringLiteral("'%1' is not a valid path.").arg(m_source),
                 ado::native::CannotOpenDatabase, errors);
        break;
    case Kind::Excel:
        if (!xlsSheets(m_source, &names, &error))
            fail(error, ado::native::CannotOpenDatabase, errors);
        m_names = names;
        m_namesRead = true;
        break;
    case Kind::Access:
        if (!mdbTables(m_source, &names, &error))
            fail(error, ado::native::CannotOpenDatabase, errors);
        m_names = names;
        m_namesRead = true;
        break;
    case Kind::Sqlite:
        if (!info.isFile())
            fail(QStringLiteral("Could not find file '%1'.").arg(m_source),
                 ado::native::CannotOpenDatabase, errors);
        break;
    }
    const QByteArray target = m_kind == Kind::Sqlite ? QFile::encodeName(m_source)
                                                     : QByteArray(":memory:");
    const int flags = m_kind == Kind::Sqlite ? SQLITE_OPEN_READONLY
                                             : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(target.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        fail(why, ado::native::CannotOpenDatabase, errors);
    }
    if (m_kind == Kind::Sqlite) {
        // Opening is lazy: make the file show whether it is a database.
        char *message = nullptr;
        if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                         &message) != SQLITE_OK) {
            const QString why = QString::fromUtf8(message);
            sqlite3_free(message);
            close();
            fail(why, ado::native::CannotOpenDatabase, errors);
        }
    }
}

void FileDriver::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_loaded.clear();
}

QString FileDriver::textFileFor(const QString &name) const
{
    const QDir dir(m_source);
    QString wanted = name;
    // The text driver names a file "name#ext".
    const qsizetype hash = wanted.lastIndexOf(u'#');
    if (hash > 0)
        wanted[hash] = u'.';
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &f : files) {
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    }
    for (const QString &suffix : kTextSuffixes) {
        for (const QString &f : files) {
            if (f.compare(wanted + u'.' + suffix, Qt::CaseInsensitive) == 0)
                return dir.filePath(f);
        }
    }
    return QString();
}

void FileDriver::load(const QString &name, QList<ado::Error> *errors)
{
    const QString key = name.toLower();
    if (m_kind == Kind::Sqlite || m_loaded.contains(key))
        return;
    Table table;
    QString error;
    bool ok = false;
    switch (m_kind) {
    case Kind::Text: {
        const QString path = textFileFor(name);
        ok = !path.isEmpty() && readDelimited(path, &table, &error);
        break;
    }
    case Kind::Excel:
        ok = readXlsSheet(m_source, name, &table, &error);
        break;
    case Kind::Access:
        ok = readMdbTable(m_source, name, &table, &error);
        break;
    case Kind::DBase: {
        QString file = name;
        if (!file.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
            file += QStringLiteral(".dbf");
        const QString path = text::findFileNoCase(m_source, file);
        ok = !path.isEmpty() && readDbf(path, &table, &error);
        break;
    }
    case Kind::Sqlite:
        break;
    }
    if (!ok) {
        fail(error.isEmpty() ? QStringLiteral("The Microsoft Jet database engine could not find "
                                              "the object '%1'.").arg(name)
                             : error,
             ado::native::NoSuchTable, errors);
    }
    QStringList columns;
    QSet<QString> seen;
    for (const QString &c : table.columns) {
        QString unique = c.isEmpty() ? QStringLiteral("F%1").arg(columns.size() + 1) : c;
        while (seen.contains(unique.toLower()))
            unique += u'_';
        seen.insert(unique.toLower());
        columns.append(quoted(unique));
    }
    if (columns.isEmpty())
        columns.append(quoted(QStringLiteral("F1")));
    const QString create = QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(quoted(name), columns.join(u','));
    char *message = nullptr;
    if (sqlite3_exec(m_db, create.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        fail(why, ado::native::EngineFailure, errors);
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                  .arg(quoted(name), marks.join(u','))
                                  .toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(m_db, insert.constData(), int(insert.size()), &st, nullptr);
    for (const QVector<QVariant> &row : std::as_const(table.rows)) {
        for (int c = 0; c < int(columns.size()); ++c)
            bindValue(st, c + 1, c < row.size() ? row.at(c) : QVariant());
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    m_loaded.insert(key, true);
}

QStringList FileDriver::tablesNamed(const QString &sql)
{
    QStringList names;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'[' || c == u'"' || c == u'`') {
            i = skipQuoted(sql, i);
            continue;
        }
        if (!c.isLetter() || (i > 0 && (sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_'))) {
            ++i;
            continue;
        }
        const QString word = wordAt(sql, i);
        i += word.size();
        if (word.compare(u"from", Qt::CaseInsensitive) != 0
            && word.compare(u"join", Qt::CaseInsensitive) != 0)
            continue;
        for (;;) {
            const QString name = nameAt(sql, i);
            if (name.isEmpty())
                break;
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
            // "FROM a, b" names both; an alias may stand between.
            qsizetype j = i;
            while (j < sql.size() && sql.at(j).isSpace())
                ++j;
            if (j < sql.size() && sql.at(j) == u',') {
                i = j + 1;
                continue;
            }
            break;
        }
    }
    return names;
}

QString FileDriver::adaptStatement(const QString &sql, Kind kind)
{
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'[' || c == u'`') {
            const qsizetype end = skipQuoted(sql, i);
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'"') {
            const qsizetype end = skipQuoted(sql, i);
            if (kind == Kind::DBase) {
                // FoxPro's double-quoted texts are texts, not names.
                QString inner = sql.mid(i + 1, end - i - 2);
                inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                inner.replace(u'\'', QStringLiteral("''"));
                out += u'\'' + inner + u'\'';
            } else {
                out += QStringView(sql).mid(i, end - i);
            }
            i = end;
        } else if (c == u'&' || (c == u'+' && kind == Kind::DBase)) {
            out += QStringLiteral("||");
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QList<ado::ResultSet> FileDriver::execute(const QString &sql, int, QList<ado::Error> *errors)
{
    if (!m_db)
        fail(QStringLiteral("Operation is not allowed when the object is closed."),
             ado::native::BrokenConnection, errors);
    for (const QString &name : tablesNamed(sql))
        load(name, errors);
    const QByteArray text = adaptStatement(sql, m_kind).toUtf8();
    const ReadingOnly readingOnly(m_db);
    QList<ado::ResultSet> results;
    const char *tail = text.constData();
    const char *end = tail + text.size();
    while (tail < end) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail) != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
            fail(why, why.contains(QStringLiteral("no such table"))
                          ? ado::native::NoSuchTable
                          : why.contains(QStringLiteral("no such column"))
                          ? ado::native::NoSuchColumn : ado::native::Syntax, errors);
        }
        if (!st)
            break;
        // Whatever the authorizer let through must still be a statement that only reads.
        if (!sqlite3_stmt_readonly(st)) {
            sqlite3_finalize(st);
            fail(QStringLiteral("not authorized"), ado::native::Syntax, errors);
        }
        const int columns = sqlite3_column_count(st);
        ado::ResultSet result;
        result.hasColumns = columns > 0;
        result.rows = ado::RowStore(columns);
        QVector<int> types(columns, 0);
        for (int c = 0; c < columns; ++c) {
            ado::ColumnInfo col;
            col.name = QString::fromUtf8(sqlite3_column_name(st, c));
            col.definedSize = 255;
            result.columns.append(col);
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (types[c] == 0 && sqlite3_column_type(st, c) != SQLITE_NULL)
                    types[c] = sqlite3_column_type(st, c);
                result.rows.appendValue(columnValue(st, c));
            }
        }
        if (rc != SQLITE_DONE) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(st);
            fail(why, ado::native::EngineFailure, errors);
        }
        sqlite3_finalize(st);
        for (int c = 0; c < columns; ++c) {
            result.columns[c].type = types[c] == SQLITE_INTEGER ? ado::adBigInt
                                     : types[c] == SQLITE_FLOAT ? ado::adDouble
                                                                : ado::adVarWChar;
        }
        results.append(std::move(result));
    }
    return results;
}

qint64 FileDriver::executeWithParameters(const QString &, const QVariantList &,
                                         QList<ado::Error> *errors)
{
    fail(QStringLiteral("Operation must use an updateable query."), ado::native::EngineFailure,
         errors);
}

void FileDriver::beginTransaction(QList<ado::Error> *)
{
}

QStringList FileDriver::tables(QList<ado::Error> *errors)
{
    QStringList names;
    QString error;
    switch (m_kind) {
    case Kind::Text: {
        const QStringList files = QDir(m_source).entryList(QDir::Files, QDir::Name);
        for (const QString &f : files) {
            if (kTextSuffixes.contains(QFileInfo(f).suffix().toLower()))
                names.append(f);
        }
        break;
    }
    case Kind::DBase: {
        const QStringList files = QDir(m_source).entryList(QDir::Files, QDir::Name);
        for (const QString &f : files) {
            if (QFileInfo(f).suffix().compare(u"dbf", Qt::CaseInsensitive) == 0)
                names.append(QFileInfo(f).completeBaseName());
        }
        break;
    }
    case Kind::Excel:
        if (m_namesRead)
            names = m_names;
        else if (!xlsSheets(m_source, &names, &error))
            fail(error, ado::native::CannotOpenDatabase, errors);
        for (QString &n : names)
            n += u'$';
        break;
    case Kind::Access:
        if (m_namesRead)
            names = m_names;
        else if (!mdbTables(m_source, &names, &error))
            fail(error, ado::native::CannotOpenDatabase, errors);
        break;
    case Kind::Sqlite: {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db,
                           "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            names.append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        break;
    }
    }
    return names;
}

QList<ado::ColumnInfo> FileDriver::tableColumns(const QString &table, QList<ado::Error> *errors)
{
    load(table, errors);
    QList<ado::ColumnInfo> columns;
    const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)).toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        ado::ColumnInfo col;
        col.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        col.baseTable = table;
        col.baseColumn = col.name;
        columns.append(col);
    }
    sqlite3_finalize(st);
    return columns;
}

QString FileDriver::quoteName(const QString &name) const
{
    return u'[' + name + u']';
}

std::unique_ptr<ado::Driver> driverFor(const ado::ConnectionInfo &cinfo)
{
    const QString driver = cinfo.attributes.value(QStringLiteral("driver"));
    const QString provider = cinfo.attributes.value(QStringLiteral("provider"));
    auto make = [](Kind k) { return std::make_unique<FileDriver>(k); };
    if (driver.contains(u"Text Driver", Qt::CaseInsensitive))
        return make(Kind::Text);
    if (driver.contains(u"SQLite3 ODBC Driver", Qt::CaseInsensitive))
        return make(Kind::Sqlite);
    if (driver.contains(u"Excel Driver", Qt::CaseInsensitive))
        return make(Kind::Excel);
    if (provider.contains(u"vfpoledb", Qt::CaseInsensitive))
        return make(Kind::DBase);
    if (provider.contains(u"Jet.OLEDB", Qt::CaseInsensitive)) {
        const QString extended = cinfo.attributes.value(QStringLiteral("extended properties"));
        return make(extended.contains(u"Excel", Qt::CaseInsensitive) ? Kind::Excel
                                                                       : Kind::Access);
    }
    return nullptr;
}

void registerEngine()
{
    static const bool once = [] {
        ado::addEngine(driverFor);
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace filedb
