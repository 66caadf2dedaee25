/*
 * Keeps the declared types in two hashes keyed by lower-case name, one for tables and one for
 * functions; every lookup lowers its name the same way.
 */
#include "platform/ado/rewrite/schema.h"

namespace ado::rewrite {

void Schema::addColumn(const QString &table, const QString &column, const SqlType &type)
{
    // The first column creates the table's entry. Columns are not checked for duplicates, and
    // columnType answers with the first match.
    m_tables[table.toLower()].append(Column{column, type});
}

const Schema::Table *Schema::table(QStringView name) const
{
    const auto it = m_tables.constFind(name.toString().toLower());
    // Points into the hash: do not keep it across a later addColumn.
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

SqlType Schema::columnType(QStringView tableName, QStringView column) const
{
    if (const Table *t = table(tableName)) {
        for (const Column &c : *t) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.type;
        }
    }
    return SqlType();
}

void Schema::addFunction(const QString &name, const Function &function)
{
    m_functions.insert(name.toLower(), function);
}

const Schema::Function *Schema::function(QStringView name) const
{
    const auto it = m_functions.constFind(name.toString().toLower());
    return it == m_functions.constEnd() ? nullptr : &it.value();
}

} // namespace ado::rewrite
