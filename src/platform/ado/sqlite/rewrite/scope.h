#pragma once

#include "platform/ado/sqlite/rewrite/schema.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QVector>

namespace ado::rewrite {

// The tables a statement names (after FROM, JOIN, UPDATE, INTO, DELETE) with their aliases,
// and the declared type of a column reference found through them.
class Scope
{
public:
    struct Source
    {
        QStringView alias;           // empty when the table has none
        QStringView name;            // the table's own name, without owner or database
        const Schema::Table *table;  // nullptr for a table the schema does not know
    };

    Scope(const StatementText &s, const Schema *schema);

    // The type of the name chain k..last (col, t.col, db.dbo.t.col): Unknown when it names no
    // known column.
    SqlType columnType(int k, int last) const;
    const QVector<Source> &sources() const { return m_sources; }
    // The columns of the table an alias or a name stands for.
    const Schema::Table *tableNamed(QStringView aliasOrName) const;
    const Schema *schema() const { return m_schema; }

private:
    void addSource(int k);

    const StatementText &m_s;
    const Schema *m_schema;
    QVector<Source> m_sources;
};

} // namespace ado::rewrite
