#include "platform/ado/sqlite/rewrite/schema.h"

#include <QVarLengthArray>

namespace ado::rewrite {

template <typename T>
const T *Schema::find(const ByName<T> &map, QStringView name)
{
    QVarLengthArray<QChar, 64> lower(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        lower[i] = name[i].toLower();
    const auto it = map.find(QStringView(lower.constData(), lower.size()));
    return it == map.end() ? nullptr : &it->second;
}

void Schema::addColumn(const QString &table, const QString &column, const SqlType &type,
                       bool identity)
{
    m_tables[table.toLower()].append(Column{column, type, identity});
}

const Schema::Table *Schema::table(QStringView name) const
{
    if (const Table *known = find(m_tables, name))
        return known;
    if (!m_loader || find(m_unknown, name))
        return nullptr;
    const QString lower = name.toString().toLower();
    Table columns;
    if (!m_loader(lower, &columns)) {
        m_unknown.emplace(lower, true);
        return nullptr;
    }
    // Nodes of the map stay where they are: a table found earlier is still there.
    return &m_tables.emplace(lower, std::move(columns)).first->second;
}

SqlType Schema::columnType(QStringView tableName, QStringView column) const
{
    const Table *t = table(tableName);
    return t ? columnType(*t, column) : SqlType();
}

SqlType Schema::columnType(const Table &table, QStringView column)
{
    for (const Column &c : table) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type;
    }
    return SqlType();
}

void Schema::addFunction(const QString &name, const Function &function)
{
    m_functions[name.toLower()] = function;
}

const Schema::Function *Schema::function(QStringView name) const
{
    return find(m_functions, name);
}

} // namespace ado::rewrite
