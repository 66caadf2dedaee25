#pragma once

#include <QStringList>
#include <QVariantList>

struct sqlite3_stmt;

namespace ado::sqlite {

// Hands a batch's parameter values to its statements: positional values are consumed in
// order, each statement taking as many as it has "?" marks; named values ("@Name") go to
// every statement that names them.
class Binder
{
public:
    Binder() = default;
    explicit Binder(const QVariantList &values) : m_values(values) {}
    Binder(const QStringList &names, const QVariantList &values)
        : m_names(names), m_values(values) {}

    void bind(sqlite3_stmt *stmt);

private:
    QStringList m_names;
    QVariantList m_values;
    qsizetype m_next = 0;
};

} // namespace ado::sqlite
