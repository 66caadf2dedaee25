#include "platform/ado/sqlite/rewrite/storedvalue.h"

namespace ado::rewrite {

bool StoredValue::convertsOnTheWay(const SqlType &column)
{
    return column.isExact() || column.isDate() || column.isWhole()
        || (column.isText() && column.length > 0);
}

StoredValue StoredValue::into(const SqlType &column, const SqlType &source)
{
    if (!convertsOnTheWay(column))
        return {};
    if (column.kind == SqlType::Bit)
        return {QStringLiteral("kq_convert('BIT', "), QStringLiteral(")")};
    if (column.isText())
        return {QStringLiteral("kq_cut("), QStringLiteral(", %1)").arg(column.length)};
    if (column.kind == SqlType::Integer || column.kind == SqlType::BigInt) {
        // money rounds to the whole number, where kq_whole would cut it
        if (source.kind == SqlType::Money)
            return {QStringLiteral("kq_convert('%1', ").arg(column.name()),
                    QStringLiteral(", NULL, 'MONEY')")};
        return {QStringLiteral("kq_whole("), QStringLiteral(", '%1')").arg(column.name())};
    }
    return {QStringLiteral("kq_convert('%1', ").arg(column.name()), QStringLiteral(")")};
}

} // namespace ado::rewrite
