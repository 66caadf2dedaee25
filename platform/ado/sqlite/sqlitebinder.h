#pragma once

#include <QStringList>
#include <QVarLengthArray>
#include <QVariantList>

struct sqlite3_stmt;

namespace ado::sqlite {

// Hands a batch's parameter values to its statements: positional values are consumed in
// order, each statement taking as many as it has "?" marks; named values ("@Name") go to
// every statement that names them. Texts are bound as UTF-8 (as SQLite stores them, so that it
// need not convert them again), encoded once into a buffer the binder holds: a statement is
// reset or finalized before its binder goes.
class Binder
{
public:
    Binder() = default;
    explicit Binder(const QVariantList &values) : m_values(values) {}
    Binder(const QStringList &names, const QVariantList &values)
        : m_names(names), m_values(values) {}

    void bind(sqlite3_stmt *stmt);

private:
    void encodeTexts();
    void bindOne(sqlite3_stmt *stmt, int index, qsizetype value);

    QStringList m_names;
    QVariantList m_values;
    qsizetype m_next = 0;
    bool m_encoded = false;
    // Every text value, each ended by a NUL, one after another; the usual few fit without an
    // allocation.
    QVarLengthArray<char, 512> m_utf8;
    struct Text
    {
        qsizetype start = 0;
        qsizetype size = -1;            // -1: the value is no text
    };
    QVarLengthArray<Text, 16> m_texts;  // per value
};

} // namespace ado::sqlite
