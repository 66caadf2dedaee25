#include "platform/ado/sqlite/functions/sqlitelikeany.h"

#include "platform/ado/sqlite/functions/functionerror.h"
#include "platform/ado/sqlite/functions/sqliteconvert.h"
#include "platform/ado/sqlite/functions/sqlitelikepattern.h"
#include "platform/ado/sqlite/functions/sqlitequickconvert.h"
#include "platform/ado/sqlite/sqlitevalues.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// The pattern, read once per statement as like() reads it.
const LikePattern *patternOf(sqlite3_context *ctx, sqlite3_value *argument)
{
    if (const auto *kept = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0)))
        return kept;
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(argument));
    auto *pattern = new LikePattern(QString::fromUtf8(utf8, sqlite3_value_bytes(argument)), 0);
    sqlite3_set_auxdata(ctx, 0, pattern, [](void *p) { delete static_cast<LikePattern *>(p); });
    return static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
}

void likeAny(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3 || argc % 2 == 0) {
        sqlite3_result_error(ctx, "kq_likeany takes a pattern and pairs of value and type", -1);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const LikePattern *pattern = patternOf(ctx, argv[0]);
    if (!pattern) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    bool unknown = false;
    for (int i = 1; i < argc; i += 2) {
        sqlite3_value *value = argv[i];
        if (sqlite3_value_type(value) == SQLITE_NULL) {
            unknown = true;
            continue;
        }
        QuickText quick;
        if (quickText(value, argv[i + 1], &quick)) {
            if (pattern->matches(quick.text, quick.bytes)) {
                sqlite3_result_int(ctx, 1);
                return;
            }
            continue;
        }
        QString error;
        int native = 0;
        const QVariant text = convertValue(QStringLiteral("NVARCHAR"), variantOf(value), -1,
                                           &error, &native, textOf(argv[i + 1]).toString());
        if (!error.isEmpty()) {
            const QByteArray message = functionError(native, error).toUtf8();
            sqlite3_result_error(ctx, message.constData(), int(message.size()));
            return;
        }
        if (text.isNull()) {
            unknown = true;
            continue;
        }
        const QByteArray utf8 = text.toString().toUtf8();
        if (pattern->matches(utf8.constData(), int(utf8.size()))) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    if (unknown)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, 0);
}

} // namespace

void registerLikeAny(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "kq_likeany", -1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               likeAny, nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
