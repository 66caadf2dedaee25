#pragma once

#include "platform/ado/rewrite/sqltype.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

namespace ado::rewrite {

// The declared types of the columns of every table and view a database holds, as the engine
// read them; the rewrite decides each expression's type from them. Names ignore letter case.
class Schema
{
public:
    struct Column
    {
        QString name;
        SqlType type;
    };
    using Table = QVector<Column>;

    void addColumn(const QString &table, const QString &column, const SqlType &type);
    // The table's columns in order, or nullptr for a table the schema does not know.
    const Table *table(QStringView name) const;
    // Unknown when the table or the column is not known.
    SqlType columnType(QStringView table, QStringView column) const;
    bool isEmpty() const { return m_tables.isEmpty(); }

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
    QHash<QString, Table> m_tables;  // by lower-case name
    QHash<QString, Function> m_functions;
};

} // namespace ado::rewrite
