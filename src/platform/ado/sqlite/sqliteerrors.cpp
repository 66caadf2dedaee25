#include "platform/ado/sqlite/sqliteerrors.h"

#include "platform/ado/sqlite/rewrite/nesting.h"

#include "platform/ado/sqlite/functions/sqlitelengthchecks.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// "UNIQUE constraint failed: T.a, T.b" -> table T, columns a and b.
bool failingColumns(const QString &message, QString *table, QStringList *columns)
{
    const qsizetype colon = message.indexOf(u':');
    if (colon < 0)
        return false;
    for (const QString &item : message.mid(colon + 1).split(u',')) {
        const QString t = item.trimmed();
        const qsizetype dot = t.indexOf(u'.');
        if (dot < 0)
            return false;
        *table = t.left(dot);
        columns->append(t.mid(dot + 1));
    }
    return !columns->isEmpty();
}

// A unique index made with CREATE INDEX is SQL Server's 2601; a key constraint is 2627.
bool isPlainUniqueIndex(sqlite3 *db, const QString &table, const QStringList &columns)
{
    if (!db)
        return false;
    bool found = false;
    sqlite3_stmt *list = nullptr;
    const QString sql = QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" "
                                       "AND origin = 'c'");
    if (sqlite3_prepare16_v2(db, sql.utf16(), -1, &list, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text16(list, 1, table.utf16(), -1, SQLITE_TRANSIENT);
    while (!found && sqlite3_step(list) == SQLITE_ROW) {
        const QString index = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
        sqlite3_stmt *info = nullptr;
        const QString infoSql = QStringLiteral("SELECT name FROM pragma_index_info(?)");
        if (sqlite3_prepare16_v2(db, infoSql.utf16(), -1, &info, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text16(info, 1, index.utf16(), -1, SQLITE_TRANSIENT);
        QStringList indexColumns;
        while (sqlite3_step(info) == SQLITE_ROW) {
            indexColumns.append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(info, 0))));
        }
        sqlite3_finalize(info);
        found = indexColumns.join(u',').compare(columns.join(u','), Qt::CaseInsensitive) == 0;
    }
    sqlite3_finalize(list);
    return found;
}

QString nameAfter(const QString &message, const QString &marker)
{
    const qsizetype at = message.indexOf(marker);
    return at < 0 ? QString() : message.mid(at + marker.size()).trimmed();
}

Error terminated()
{
    return engineError(errc::Fail, QStringLiteral("01000"), native::StatementTerminated,
                       QStringLiteral("The statement has been terminated."));
}

} // namespace

Error engineError(qint32 number, const QString &sqlState, qint32 nativeError,
                  const QString &description)
{
    return Error{number, description, QString::fromLatin1(errorSource), sqlState, nativeError};
}

Error nestedTooDeeply()
{
    return engineError(errc::ErrorsInCommand, QStringLiteral("42000"), native::NestedTooDeeply,
                       QString::fromLatin1(rewrite::kNestedTooDeeplyText));
}

QList<Error> mapError(sqlite3 *db, int code, const QString &message)
{
    // Our own functions name SQL Server's number: "kq:<native>:<text>".
    static const QRegularExpression own(QStringLiteral("^kq:(\\d+):(.*)$"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const auto m = own.match(message);
    if (m.hasMatch()) {
        const int native = m.captured(1).toInt();
        const qint32 number = (native == native::Conversion || native == native::ConversionFailed
                               || native == 241) ? errc::CantConvertValue : errc::ErrorsInCommand;
        return {engineError(number, QStringLiteral("22018"), native, m.captured(2))};
    }

    QString table;
    QStringList columns;
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
    case SQLITE_CONSTRAINT_UNIQUE: {
        failingColumns(message, &table, &columns);
        const bool index = code == SQLITE_CONSTRAINT_UNIQUE
                           && isPlainUniqueIndex(db, table, columns);
        const QString text = index
            ? QStringLiteral("Cannot insert duplicate key row in object '%1' with unique index "
                             "(%2).").arg(table, columns.join(QStringLiteral(", ")))
            : QStringLiteral("Violation of PRIMARY KEY or UNIQUE constraint on '%1'. Cannot "
                             "insert duplicate key in object '%1' (%2).")
                  .arg(table, columns.join(QStringLiteral(", ")));
        return {engineError(errc::IntegrityViolation, QStringLiteral("23000"),
                            index ? native::DuplicateKeyIndex : native::DuplicateKey, text),
                terminated()};
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        failingColumns(message, &table, &columns);
        return {engineError(errc::IntegrityViolation, QStringLiteral("23000"),
                            native::NullNotAllowed,
                            QStringLiteral("Cannot insert the value NULL into column '%1', table "
                                           "'%2'; column does not allow nulls.")
                                .arg(columns.value(0), table)),
                terminated()};
    }
    case SQLITE_CONSTRAINT_CHECK:
        if (message.endsWith(QLatin1String(lengthCheckName))) {
            return {engineError(errc::DataOverflow, QStringLiteral("22001"), native::Truncation,
                                QStringLiteral("String or binary data would be truncated.")),
                    terminated()};
        }
        Q_FALLTHROUGH();
    case SQLITE_CONSTRAINT_FOREIGNKEY:
    case SQLITE_CONSTRAINT_TRIGGER:
        return {engineError(errc::IntegrityViolation, QStringLiteral("23000"),
                            native::ReferenceConflict,
                            QStringLiteral("The statement conflicted with a constraint (%1).")
                                .arg(message)),
                terminated()};
    case SQLITE_MISMATCH:
        return {engineError(errc::CantConvertValue, QStringLiteral("22018"), native::Conversion,
                            QStringLiteral("Conversion failed: %1.").arg(message))};
    case SQLITE_INTERRUPT:
        return {engineError(errc::Timeout, QStringLiteral("HYT00"), native::Timeout,
                            QStringLiteral("Query timeout expired"))};
    case SQLITE_READONLY:
    case SQLITE_READONLY_DIRECTORY:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_ROLLBACK:
    case SQLITE_READONLY_DBMOVED: {
        // Database engine error 3906: a write to a database that may only be read.
        const char *name = sqlite3_db_filename(db, "main");
        return {engineError(errc::Fail, QStringLiteral("25000"), native::ReadOnlyDatabase,
                            QStringLiteral("Failed to update database \"%1\" because the "
                                           "database is read-only. (%2)")
                                .arg(name ? QString::fromUtf8(name) : QString(), message))};
    }
    case SQLITE_BUSY:
    case SQLITE_BUSY_SNAPSHOT:
    case SQLITE_LOCKED:
        return {engineError(errc::Fail, QStringLiteral("HYT00"), native::LockTimeout,
                            QStringLiteral("Lock request time out period exceeded. (%1)")
                                .arg(message))};
    default:
        break;
    }
    if ((code & 0xff) == SQLITE_CONSTRAINT) {
        return {engineError(errc::IntegrityViolation, QStringLiteral("23000"),
                            native::ReferenceConflict, message),
                terminated()};
    }
    if (message.startsWith(u"parser stack overflow")
        || message.startsWith(u"Expression tree is too large")) {
        return {nestedTooDeeply()};
    }
    if (message.startsWith(u"no such table:")) {
        const QString name = nameAfter(message, QStringLiteral("no such table:"));
        return {engineError(errc::NoTable, QStringLiteral("42S02"), native::NoSuchTable,
                            QStringLiteral("Invalid object name '%1'.").arg(name))};
    }
    if (message.startsWith(u"no such column:")) {
        const QString name = nameAfter(message, QStringLiteral("no such column:"));
        return {engineError(errc::ErrorsInCommand, QStringLiteral("42S22"), native::NoSuchColumn,
                            QStringLiteral("Invalid column name '%1'.").arg(name))};
    }
    if (message.startsWith(u"unrecognized token: \"'")) {
        // the tokenizer met a text literal that never closes
        QString rest = nameAfter(message, QStringLiteral("unrecognized token:"));
        rest = rest.mid(2, rest.size() - 3);
        return {engineError(errc::ErrorsInCommand, QStringLiteral("42000"),
                            native::UnclosedQuote,
                            QStringLiteral("Unclosed quotation mark after the character string "
                                           "'%1'.").arg(rest))};
    }
    if (message.contains(u"syntax error") || message.startsWith(u"incomplete input")
        || message.startsWith(u"unrecognized token")) {
        static const QRegularExpression near(QStringLiteral("near \"(.*)\": syntax error"));
        const auto n = near.match(message);
        const QString where = n.hasMatch() ? n.captured(1) : message;
        return {engineError(errc::ErrorsInCommand, QStringLiteral("42000"), native::Syntax,
                            QStringLiteral("Incorrect syntax near '%1'.").arg(where))};
    }
    if (message.startsWith(u"no such function:")) {
        return {engineError(errc::ErrorsInCommand, QStringLiteral("42000"), 195,
                            QStringLiteral("'%1' is not a recognized built-in function name.")
                                .arg(nameAfter(message, QStringLiteral("no such function:"))))};
    }
    if (message == u"integer overflow") {
        // SQLite's own abs() and sum() past 64 bits: bigint's range on SQL Server
        return {engineError(errc::ErrorsInCommand, QStringLiteral("22003"), native::Overflow,
                            QStringLiteral("Arithmetic overflow error converting expression to "
                                           "data type bigint."))};
    }
    if (message.contains(u"already exists")) {
        return {engineError(errc::ErrorsInCommand, QStringLiteral("42S01"), 2714, message)};
    }
    return {engineError(errc::Fail, QStringLiteral("HY000"), native::EngineFailure, message)};
}

} // namespace ado::sqlite
