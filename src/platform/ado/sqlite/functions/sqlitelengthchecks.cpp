#include "platform/ado/sqlite/functions/sqlitelengthchecks.h"

#include "platform/ado/sqlite/sqlitetypes.h"

#include <QStringList>

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

QString quoted(const QString &name)
{
    QString inner = name;
    return u'"' + inner.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QStringList texts(sqlite3_stmt *stmt, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))));
    return values;
}

// Rows of a one-parameter query, each a list of texts.
QList<QStringList> rowsOf(sqlite3 *db, const char *sql, const QString &parameter = QString())
{
    QList<QStringList> rows;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    if (!parameter.isNull()) {
        const QByteArray text = parameter.toUtf8();
        sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.append(texts(stmt, sqlite3_column_count(stmt)));
    sqlite3_finalize(stmt);
    return rows;
}

// The table's one CHECK over its columns declared with a length, named so that the error
// mapping knows it; empty when it has none.
QString lengthCheck(sqlite3 *db, const QString &table)
{
    QStringList sizes;
    QStringList columns;
    for (const QStringList &c :
         rowsOf(db, "SELECT name, type FROM pragma_table_info(?)", table)) {
        const DeclaredType type = declaredType(c.value(1));
        const bool sized = type.type == adChar || type.type == adWChar
                           || type.type == adVarChar || type.type == adVarWChar
                           || type.type == adBinary || type.type == adVarBinary;
        if (sized && type.definedSize > 0) {
            sizes << QString::number(type.definedSize);
            columns << quoted(c.value(0));
        }
    }
    if (columns.isEmpty())
        return QString();
    // One call rather than a test per column, and the lengths in one text: every INSERT text
    // compiles the table's checks.
    return QStringLiteral("CONSTRAINT %1 CHECK (%2('%3', %4))")
        .arg(QLatin1String(lengthCheckName), QLatin1String(lengthCheckFunction),
             sizes.join(u' '), columns.join(QStringLiteral(", ")));
}

} // namespace

bool addLengthChecks(sqlite3 *db, QString *error)
{
    const QList<QStringList> tables = rowsOf(
        db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
            "'sqlite!_%' ESCAPE '!' AND name <> 'kq_procedures'");
    // The checks change nothing stored, only the table's definition: it is written in place,
    // as SQLite documents for such changes, while the tables are new.
    QStringList changes;
    for (const QStringList &t : tables) {
        const QString check = lengthCheck(db, t.value(0));
        const QString sql = t.value(1);
        const qsizetype close = sql.lastIndexOf(u')');
        if (check.isEmpty() || close < 0)
            continue;
        const QString changed = sql.left(close) + QStringLiteral(", ") + check + sql.mid(close);
        changes.append(QStringLiteral("UPDATE sqlite_master SET sql = '%1' WHERE type = 'table' "
                                      "AND name = '%2';")
                           .arg(QString(changed).replace(u'\'', QStringLiteral("''")),
                                QString(t.value(0)).replace(u'\'', QStringLiteral("''"))));
    }
    if (changes.isEmpty())
        return true;
    int version = 0;
    for (const QStringList &row : rowsOf(db, "PRAGMA schema_version"))
        version = row.value(0).toInt();
    const QString script = QStringLiteral("PRAGMA writable_schema = ON; %1 "
                                          "PRAGMA schema_version = %2; "
                                          "PRAGMA writable_schema = OFF;")
                               .arg(changes.join(u' ')).arg(version + 1);
    char *message = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        *error = QString::fromUtf8(message);
        sqlite3_free(message);
        return false;
    }
    return true;
}

namespace {

// Whether a text has at most `size` characters, blanks at its end aside.
bool textFits(sqlite3_value *value, sqlite3_int64 size)
{
    const auto *text = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    if (bytes <= size)
        return true;
    // Characters of UTF-8: every byte but the continuation ones.
    sqlite3_int64 characters = 0;
    sqlite3_int64 counted = 0;   // up to the last non-blank
    for (int b = 0; b < bytes; ++b) {
        if ((text[b] & 0xC0) != 0x80)
            ++characters;
        if (text[b] != ' ')
            counted = characters;
    }
    return counted <= size;
}

// kq_fits('15 100 2', a, b, c): the lengths in one text, then the values.
void fnFits(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const char *sizes = argc > 0 ? reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))
                                 : nullptr;
    for (int i = 1; i < argc && sizes && *sizes; ++i) {
        sqlite3_int64 size = 0;
        while (*sizes == ' ')
            ++sizes;
        while (*sizes >= '0' && *sizes <= '9')
            size = size * 10 + (*sizes++ - '0');
        const int type = sqlite3_value_type(argv[i]);
        if ((type == SQLITE_TEXT && !textFits(argv[i], size))
            || (type == SQLITE_BLOB && sqlite3_value_bytes(argv[i]) > size))
            return sqlite3_result_int(ctx, 0);
    }
    sqlite3_result_int(ctx, 1);
}

// kq_pad(value, n): blanks added up to n characters, or those past n cut (the check let only
// blanks past n in).
void fnPad(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const sqlite3_int64 size = sqlite3_value_int64(argv[1]);
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    QByteArray out(text, bytes);
    sqlite3_int64 characters = 0;
    for (int b = 0; b < bytes; ++b) {
        if ((text[b] & 0xC0) != 0x80 && ++characters > size) {
            out.truncate(b);
            break;
        }
    }
    if (characters < size)
        out.append(QByteArray(qsizetype(size - characters), ' '));
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// kq_cut(value, n): a text longer than n characters whose rest is blanks, cut to n, as SQL
// Server stores it in a column of that length; any other value as it is (the check refuses a
// text whose rest is not blanks).
void fnCut(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    const sqlite3_int64 size = sqlite3_value_int64(argv[1]);
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (bytes <= size)
        return sqlite3_result_value(ctx, argv[0]);
    sqlite3_int64 characters = 0;
    int cut = bytes;
    for (int b = 0; b < bytes; ++b) {
        if ((text[b] & 0xC0) != 0x80 && ++characters > size) {
            cut = b;
            break;
        }
    }
    for (int b = cut; b < bytes; ++b) {
        if (text[b] != ' ')
            return sqlite3_result_value(ctx, argv[0]);
    }
    sqlite3_result_text(ctx, text, cut, SQLITE_TRANSIENT);
}

} // namespace

void registerLengthCheck(sqlite3 *db)
{
    sqlite3_create_function_v2(db, lengthCheckFunction, -1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               fnFits, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, rewrite::kPadFunction, 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               fnPad, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "kq_cut", 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               fnCut, nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
