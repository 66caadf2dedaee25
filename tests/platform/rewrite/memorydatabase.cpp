#include "memorydatabase.h"

#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

#include <gtest/gtest.h>

namespace {

QString textArg(sqlite3_value *value)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)));
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_result_text(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void nullFunction(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_null(context);
}

void firstArgument(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    sqlite3_result_value(context, argv[argc > 1 ? 1 : 0]);
}

void isNull(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_value(context, argv[sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0]);
}

void leftOrRight(sqlite3_context *context, int, sqlite3_value **argv)
{
    const QString text = textArg(argv[0]);
    const int n = sqlite3_value_int(argv[1]);
    const bool left = *static_cast<const bool *>(sqlite3_user_data(context));
    resultText(context, left ? text.left(n) : text.right(n));
}

void trimmedLength(sqlite3_context *context, int, sqlite3_value **argv)
{
    QString text = textArg(argv[0]);
    while (text.endsWith(u' '))
        text.chop(1);
    sqlite3_result_int(context, int(text.size()));
}

// Joins two texts, adds anything else, as the contract says.
void add(sqlite3_context *context, int, sqlite3_value **argv)
{
    const int a = sqlite3_value_type(argv[0]);
    const int b = sqlite3_value_type(argv[1]);
    if (a == SQLITE_NULL || b == SQLITE_NULL)
        sqlite3_result_null(context);
    else if (a == SQLITE_TEXT && b == SQLITE_TEXT)
        resultText(context, textArg(argv[0]) + textArg(argv[1]));
    else if (a == SQLITE_INTEGER && b == SQLITE_INTEGER)
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]) + sqlite3_value_int64(argv[1]));
    else
        sqlite3_result_double(context,
                              sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
}

// The engine's collation as far as these tests need it: letter case and trailing blanks
// ignored, accents kept.
int compareCiAs(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    auto text = [](const void *bytes, int length) {
        QString t = QString::fromUtf8(static_cast<const char *>(bytes), length);
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    return text(a, lengthA).compare(text(b, lengthB), Qt::CaseInsensitive);
}

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, column))));
    }
}

} // namespace

MemoryDatabase::MemoryDatabase()
{
    sqlite3_open(":memory:", &m_db);
    static const bool left = true;
    static const bool right = false;
    struct Function
    {
        const char *name;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
        const void *data;
    };
    // SQLite's own ltrim, rtrim, upper, lower, substring, replace, abs and round serve as they
    // are; the rest of the contract is registered here.
    const Function functions[] = {
        {"kq_convert", firstArgument, nullptr}, {"kq_left", leftOrRight, &left},
        {"kq_right", leftOrRight, &right},      {"kq_isnull", isNull, nullptr},
        {"kq_add", add, nullptr},               {"LEN", trimmedLength, nullptr},
        {"GETDATE", nullFunction, nullptr},     {"CHARINDEX", nullFunction, nullptr},
        {"SPACE", nullFunction, nullptr},       {"REPLICATE", nullFunction, nullptr},
        {"YEAR", nullFunction, nullptr},        {"MONTH", nullFunction, nullptr},
        {"DAY", nullFunction, nullptr},         {"STR", nullFunction, nullptr},
        {"FN_SOLO_FECHA", nullFunction, nullptr}, {"DATEADD", nullFunction, nullptr},
        {"DATEDIFF", nullFunction, nullptr},    {"DATEPART", nullFunction, nullptr},
        {"DATENAME", nullFunction, nullptr},    {"kq_datalength", nullFunction, nullptr},
        {"ISNUMERIC", nullFunction, nullptr},   {"ISDATE", nullFunction, nullptr},
        {"STUFF", nullFunction, nullptr},       {"kq_dayadd", nullFunction, nullptr},
        {"kq_daysub", nullFunction, nullptr},   {"kq_dadd", nullFunction, nullptr},
        {"kq_dsub", nullFunction, nullptr},     {"kq_dmul", nullFunction, nullptr},
        {"kq_ddiv", nullFunction, nullptr},     {"kq_num", firstArgument, nullptr},
        {"kq_dmod", nullFunction, nullptr},     {"kq_round", nullFunction, nullptr},
        {"kq_whole", firstArgument, nullptr},   {"kq_divisor", firstArgument, nullptr},
        {"kq_iavg", firstArgument, nullptr},    {"kq_fits", nullFunction, nullptr},
        {"kq_pad", firstArgument, nullptr},
    };
    for (const Function &f : functions) {
        sqlite3_create_function_v2(m_db, f.name, -1, SQLITE_UTF8, const_cast<void *>(f.data),
                                   f.call, nullptr, nullptr, nullptr);
    }
    sqlite3_create_collation_v2(m_db, "CI_AS", SQLITE_UTF8, nullptr, compareCiAs, nullptr);
}

MemoryDatabase::~MemoryDatabase()
{
    sqlite3_close(m_db);
}

QString MemoryDatabase::prepareError(const QString &sql) const
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray bytes = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, bytes.constData(), int(bytes.size()), &statement,
                                      nullptr);
    sqlite3_finalize(statement);
    return rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
}

bool MemoryDatabase::tryRun(const QString &sql) const
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::vector<QVariantList> MemoryDatabase::run(const QString &sql) const
{
    std::vector<QVariantList> rows;
    sqlite3_stmt *statement = nullptr;
    const QByteArray bytes = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, bytes.constData(), int(bytes.size()), &statement, nullptr)
        != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(m_db) << " in: " << sql.toStdString();
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            row << columnValue(statement, c);
        rows.push_back(row);
    }
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sqlite3_errmsg(m_db) << " in: " << sql.toStdString();
    sqlite3_finalize(statement);
    return rows;
}

std::vector<QVariantList> MemoryDatabase::runRewritten(const QString &sqlServerText) const
{
    std::vector<QVariantList> rows;
    for (const QString &statement : ado::rewriteForSqlite(sqlServerText))
        rows = run(statement);
    return rows;
}
