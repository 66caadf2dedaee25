#pragma once

#include "platform/report/fieldref.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace report {

// One side of a comparison: a field, a text or a number.
struct Operand
{
    enum Kind { Field, Value };
    Kind kind = Value;
    FieldRef field;
    QVariant value; // QString or double/qint64
};

// A record-selection formula parsed into a tree: comparisons joined by AND, OR and NOT, with
// parentheses. Values never become SQL text: toSql gives '?' placeholders and the values apart.
class Condition
{
public:
    enum Kind { And, Or, Not, Compare };

    // The formula's tree, null for an empty or blank formula. Throws ErrBadSelection.
    static std::shared_ptr<Condition> parse(const QString &formula);

    Kind kind() const { return m_kind; }
    // Every field the formula names, in order of appearance.
    void collectFields(std::vector<FieldRef> &out) const;

    // SQL for a WHERE clause; `column` turns a field into its SQL (and may reject it).
    using ColumnSql = std::function<QString(const FieldRef &)>;
    QString toSql(const ColumnSql &column, QVariantList &parameters) const;

    // The formula on one row, compared as the database compares: texts without regard to case
    // or trailing blanks, numbers as numbers, Null matching nothing.
    using FieldValue = std::function<QVariant(const FieldRef &)>;
    bool evaluate(const FieldValue &value) const;

private:
    friend class SelectionParser;
    Kind m_kind = Compare;
    std::vector<std::shared_ptr<Condition>> m_children;
    QString m_operator; // =, <>, <, >, <=, >=
    Operand m_left;
    Operand m_right;
};

} // namespace report
