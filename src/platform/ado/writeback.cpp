#include "platform/ado/writeback.h"

namespace ado {

namespace {

// Long values cannot be compared in a WHERE on SQL Server, and need not be.
bool comparable(const ColumnInfo &c)
{
    return c.type != adLongVarBinary && c.type != adLongVarChar && c.type != adLongVarWChar;
}

void addCondition(QString *where, QVariantList *parameters, const QString &column,
                  const QVariant &value)
{
    if (!where->isEmpty())
        *where += QStringLiteral(" AND ");
    if (value.isNull()) {
        *where += column + QStringLiteral(" IS NULL");
    } else {
        *where += column + QStringLiteral(" = ?");
        parameters->append(value);
    }
}

// The assigned fields of the base table, one per base column (the first assigned one when a
// column appears twice under two names).
QVector<int> assignedFields(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                            const QVector<bool> &dirty)
{
    QVector<int> fields;
    QStringList seen;
    for (int f = 0; f < columns.size(); ++f) {
        const ColumnInfo &c = columns.at(f);
        if (!dirty.at(f) || c.baseTable != plan.table
            || seen.contains(c.baseColumn, Qt::CaseInsensitive))
            continue;
        seen.append(c.baseColumn);
        fields.append(f);
    }
    return fields;
}

QString whereClause(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                    const QVector<QVariant> &original, const QVector<bool> *dirty,
                    const Driver &driver, QVariantList *parameters)
{
    QString where;
    for (int f : plan.rowIdentity)
        addCondition(&where, parameters, driver.quoteName(columns.at(f).baseColumn),
                     original.at(f));
    if (dirty) {
        for (int f : assignedFields(plan, columns, *dirty)) {
            const ColumnInfo &c = columns.at(f);
            if (!plan.rowIdentity.contains(f) && comparable(c))
                addCondition(&where, parameters, driver.quoteName(c.baseColumn), original.at(f));
        }
    }
    return where;
}

// The first field of each base column, so that an aliased copy of a column is written once.
bool firstOfItsColumn(const QList<ColumnInfo> &columns, int f)
{
    for (int g = 0; g < f; ++g) {
        if (columns.at(g).baseTable == columns.at(f).baseTable
            && columns.at(g).baseColumn.compare(columns.at(f).baseColumn,
                                                Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

} // namespace

WriteBackPlan planWriteBack(const QList<ColumnInfo> &columns, Driver &driver,
                            QList<Error> *errors)
{
    WriteBackPlan plan;
    for (const ColumnInfo &c : columns) {
        if (!c.baseTable.isEmpty()) {
            plan.table = c.baseTable;
            break;
        }
    }
    if (plan.table.isEmpty())
        return plan;
    const QList<ColumnInfo> tableColumns = driver.tableColumns(plan.table, errors);
    const auto fieldOf = [&](const QString &column) {
        for (int f = 0; f < columns.size(); ++f) {
            if (columns.at(f).baseTable == plan.table
                && columns.at(f).baseColumn.compare(column, Qt::CaseInsensitive) == 0)
                return f;
        }
        return -1;
    };
    QVector<int> key;
    bool keyComplete = true;
    for (const ColumnInfo &t : tableColumns) {
        if (t.key) {
            const int f = fieldOf(t.name);
            keyComplete = keyComplete && f >= 0;
            key.append(f);
        }
        if (t.autoIncrement)
            plan.identityField = fieldOf(t.name);
    }
    if (!key.isEmpty() && keyComplete) {
        plan.rowIdentity = key;
        plan.byKey = true;
    } else {
        for (int f = 0; f < columns.size(); ++f) {
            if (columns.at(f).baseTable == plan.table && comparable(columns.at(f))
                && firstOfItsColumn(columns, f))
                plan.rowIdentity.append(f);
        }
    }
    return plan;
}

WriteBackStatement insertStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                   const QVector<bool> &dirty, const Driver &driver)
{
    WriteBackStatement s;
    QString names, marks;
    for (int f : assignedFields(plan, columns, dirty)) {
        const ColumnInfo &c = columns.at(f);
        if (!names.isEmpty()) {
            names += QStringLiteral(", ");
            marks += QStringLiteral(", ");
        }
        names += driver.quoteName(c.baseColumn);
        marks += u'?';
        s.valueFields.append(f);
    }
    const QString table = driver.quoteName(plan.table);
    s.sql = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names, marks);
    return s;
}

WriteBackStatement updateStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                   const QVector<QVariant> &row,
                                   const QVector<QVariant> &original,
                                   const QVector<bool> &dirty, const Driver &driver)
{
    WriteBackStatement s;
    QString sets;
    for (int f : assignedFields(plan, columns, dirty)) {
        const ColumnInfo &c = columns.at(f);
        if (!sets.isEmpty())
            sets += QStringLiteral(", ");
        sets += driver.quoteName(c.baseColumn) + QStringLiteral(" = ?");
        s.parameters.append(row.at(f));
    }
    const QString where = whereClause(plan, columns, original, &dirty, driver, &s.parameters);
    s.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(driver.quoteName(plan.table), sets, where);
    return s;
}

WriteBackStatement unchangedStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                      const QVector<QVariant> &original, const Driver &driver)
{
    WriteBackStatement s;
    QVector<bool> every(columns.size(), true);
    const QString where = whereClause(plan, columns, original, &every, driver, &s.parameters);
    s.sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                .arg(driver.quoteName(plan.table), where);
    return s;
}

WriteBackStatement deleteStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                   const QVector<QVariant> &original, const Driver &driver)
{
    WriteBackStatement s;
    const QString where = whereClause(plan, columns, original, nullptr, driver, &s.parameters);
    s.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(driver.quoteName(plan.table), where);
    return s;
}

} // namespace ado
