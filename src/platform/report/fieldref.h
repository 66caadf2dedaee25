#pragma once

#include <QString>
#include <QVariant>

namespace report {

// A database field as reports write it, {TABLE.COLUMN}. Names compare without regard to case.
// {TABLE.COLUMN[start,length]} stands for part of the field's text (characters counted from 1),
// as a voucher number's letter or point of sale; only printed texts and the conditions of
// bands and objects read such a part, never a query.
struct FieldRef
{
    QString table;
    QString column;
    int from = 0;   // 0: the whole value
    int length = -1;

    bool isPart() const { return from > 0; }
    // The part of a value the reference stands for (the value itself for a whole field).
    QVariant part(const QVariant &value) const;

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
