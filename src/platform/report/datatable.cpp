#include "platform/report/datatable.h"

#include "platform/report/reporterror.h"

#include "platform/ado/command.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/ado/types.h"

namespace report {

void DataTable::setColumns(const std::vector<FieldRef> &fields)
{
    m_index.clear();
    for (const FieldRef &f : fields)
        if (!m_index.contains(f.key()))
            m_index.insert(f.key(), int(m_index.size()));
}

namespace {

// The field in SQL with its table spelled as the report spells it.
QString columnSql(const Definition &d, const FieldRef &f)
{
    for (const QString &t : d.tables())
        if (t.compare(f.table, Qt::CaseInsensitive) == 0)
            return FieldRef{t, f.column}.sql();
    fail(ErrUnknownField, QStringLiteral("El campo %1 no es de las tablas del reporte %2 (%3)")
                              .arg(f.text(), d.name, d.tables().join(QStringLiteral(", "))));
}

std::vector<FieldRef> distinct(const std::vector<FieldRef> &fields)
{
    std::vector<FieldRef> out;
    QSet<QString> seen;
    for (const FieldRef &f : fields)
        if (!seen.contains(f.key())) {
            seen.insert(f.key());
            out.push_back(f);
        }
    return out;
}

QString orderTerm(const Definition &d, const QString &entry)
{
    QString t = entry.trimmed();
    bool descending = false;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        descending = t.front() == u'-';
        t = t.mid(1);
    }
    const FieldRef f = FieldRef::parse(t);
    if (!f.isValid())
        fail(ErrUnknownField, QStringLiteral("El orden \"%1\" no es un campo {TABLA.COLUMNA}")
                                  .arg(entry));
    return columnSql(d, f) + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace

SqlQuery buildQuery(const Definition &d, const QueryPlan &plan)
{
    SqlQuery q;
    const auto column = [&](const FieldRef &f) { return columnSql(d, f); };
    const std::vector<FieldRef> fields = distinct(plan.fields);
    QStringList select;
    for (size_t i = 0; i < fields.size(); ++i)
        select << column(fields[i]) + QStringLiteral(" AS [c%1]").arg(i);
    if (select.isEmpty())
        select << QStringLiteral("1 AS [c0]");
    q.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM [")
        + d.from + u']';
    for (const Join &j : d.joins)
        q.sql += (j.left ? QStringLiteral(" LEFT JOIN [") : QStringLiteral(" INNER JOIN ["))
            + j.table + QStringLiteral("] ON ") + j.on->toSql(column, q.parameters);
    QStringList where;
    if (plan.selection)
        where << plan.selection->toSql(column, q.parameters);
    for (const auto &[field, value] : plan.equal) {
        if (value.isNull()) {
            where << column(field) + QStringLiteral(" IS NULL");
        } else {
            where << column(field) + QStringLiteral(" = ?");
            q.parameters << value;
        }
    }
    if (!where.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order;
    for (const FieldRef &g : d.groups)
        order << column(g) + QStringLiteral(" ASC");
    QStringList sort;
    for (const QString &s : plan.sortFields)
        if (!s.trimmed().isEmpty())
            sort << s;
    for (const QString &s : sort.isEmpty() ? d.sort : sort)
        order << orderTerm(d, s);
    if (!order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return q;
}

namespace {

ado::Recordset execute(const ado::Connection &connection, const SqlQuery &q)
{
    ado::Command cmd;
    cmd.setActiveConnection(connection);
    cmd.setCommandText(q.sql);
    for (const QVariant &v : q.parameters)
        cmd.appendParameter(QString(), v.typeId() == QMetaType::QString ? ado::adVarWChar
                                                                         : ado::adDouble,
                            0, v);
    return cmd.execute();
}

// After a failed query: the first field whose column its table lacks, if any.
void findMissingColumn(const ado::Connection &connection, const Definition &d,
                       const std::vector<FieldRef> &fields)
{
    for (const FieldRef &f : fields) {
        try {
            execute(connection, {QStringLiteral("SELECT ") + columnSql(d, f)
                                     + QStringLiteral(" FROM [") + f.table
                                     + QStringLiteral("] WHERE 1 = 0"),
                                 {}});
        } catch (const ado::Exception &) {
            fail(ErrUnknownField, QStringLiteral("El campo %1 del reporte %2 no existe en la "
                                                 "base de datos").arg(f.text(), d.name));
        }
    }
}

} // namespace

DataTable runQuery(const ado::Connection &connection, const Definition &d, const QueryPlan &plan)
{
    const SqlQuery q = buildQuery(d, plan);
    const std::vector<FieldRef> fields = distinct(plan.fields);
    ado::Recordset rs;
    try {
        rs = execute(connection, q);
    } catch (const ado::Exception &) {
        std::vector<FieldRef> all = fields;
        if (plan.selection)
            plan.selection->collectFields(all);
        findMissingColumn(connection, d, all);
        throw;
    }
    DataTable table;
    table.setColumns(fields);
    const int n = int(fields.size());
    if (rs.state() == ado::adStateOpen) {
        while (!rs.eof()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = rs.field(i).value();
            table.appendRow(std::move(row));
            rs.moveNext();
        }
    }
    return table;
}

} // namespace report
