#pragma once

#include <QString>

namespace report {

// A database field as reports write it, {TABLE.COLUMN}. Names compare without regard to case.
struct FieldRef
{
    QString table;
    QString column;

    bool isValid() const { return !table.isEmpty() && !column.isEmpty(); }
    // "TABLE.COLUMN" in capitals: the key of the field in a row.
    QString key() const { return (table + u'.' + column).toUpper(); }
    QString text() const { return u'{' + table + u'.' + column + u'}'; }
    // [TABLE].[COLUMN], read alike by SQL Server and by the embedded engine.
    QString sql() const { return u'[' + table + QStringLiteral("].[") + column + u']'; }

    // "T.C" or "{T.C}"; an invalid reference when it is neither.
    static FieldRef parse(const QString &text);
};

} // namespace report
