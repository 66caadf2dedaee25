#pragma once

#include "platform/ado/sqlite/rewrite/sqltype.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <unordered_map>

namespace ado::rewrite {

// The declared types of the columns of every table and view a database holds, as the engine
// read them; the rewrite decides each expression's type from them. Names ignore letter case.
// With a loader, a table not added is asked of it when first named, and kept.
class Schema
{
public:
    struct Column
    {
        QString name;
        SqlType type;
        bool identity = false;  // numbered by the database: SQL Server takes no value for it
    };
    using Table = QVector<Column>;

    void addColumn(const QString &table, const QString &column, const SqlType &type,
                   bool identity = false);
    // Fills the columns of the table of that (lower-cased) name; false when there is none.
    using Loader = std::function<bool(const QString &name, QVector<Column> *columns)>;
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    // The table's columns in order, or nullptr for a table the schema does not know.
    const Table *table(QStringView name) const;
    // Unknown when the table or the column is not known.
    SqlType columnType(QStringView table, QStringView column) const;
    static SqlType columnType(const Table &table, QStringView column);

    // A function of the database, as the program declares it.
    struct Function
    {
        QVector<SqlType> arguments;
        SqlType result;
    };
    void addFunction(const QString &name, const Function &function);
    // Null for a function the program did not declare.
    const Function *function(QStringView name) const;

private:
    // Looked up by a view of the lower-cased name, without making a string of it: every
    // statement names its tables.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(QStringView name) const noexcept { return qHash(name); }
    };
    struct NameEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    template <typename T>
    using ByName = std::unordered_map<QString, T, NameHash, NameEqual>;
    template <typename T>
    static const T *find(const ByName<T> &map, QStringView name);
    // By lower-case name; what the loader gave, and the names it did not know, are kept.
    mutable ByName<Table> m_tables;
    mutable ByName<bool> m_unknown;
    Loader m_loader;
    ByName<Function> m_functions;
};

} // namespace ado::rewrite
