// Feeds arbitrary text to the SQL Server to SQLite rewrite, with and without the declared
// types of a few columns, and with the engine's condition plans. It must return its statements
// (or refuse a batch nested too deeply) without a crash, a leak or a hang.
#include "platform/ado/sqlite/plans/conditionplans.h"
#include "platform/ado/sqlite/rewrite/schema.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

#include <cstdint>

namespace {

const ado::rewrite::Schema &typedTables()
{
    using ado::rewrite::SqlType;
    static const ado::rewrite::Schema schema = [] {
        ado::rewrite::Schema s;
        const struct { const char *table, *column, *type; } columns[] = {
            {"T", "a", "INT"}, {"T", "b", "VARCHAR(10)"}, {"T", "c", "DATETIME"},
            {"T", "d", "MONEY"}, {"T", "e", "DECIMAL(38,4)"}, {"T", "f", "NCHAR(3)"},
            {"T", "g", "SMALLDATETIME"}, {"T", "h", "FLOAT"}, {"U", "id", "INT"},
            {"U", "b", "NVARCHAR(MAX)"}, {"U", "c", "DATE"}, {"U", "d", "BIT"},
        };
        for (const auto &c : columns) {
            s.addColumn(QString::fromLatin1(c.table), QString::fromLatin1(c.column),
                        SqlType::fromDeclaration(QString::fromLatin1(c.type)));
        }
        s.addFunction(QStringLiteral("FN_SOLO_FECHA"),
                      {{SqlType::of(SqlType::DateTime)}, SqlType::of(SqlType::DateTime)});
        return s;
    }();
    return schema;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)ado::rewriteBatch(text, nullptr);
    (void)ado::rewriteBatch(text, &typedTables());
    static const ado::sqlite::ConditionPlans plans;
    (void)ado::rewriteBatch(text, &typedTables(), &plans);
    return 0;
}
