#pragma once

#include <QStringList>
#include <QVarLengthArray>
#include <QVariantList>

#include <span>

struct sqlite3_stmt;

namespace ado {
class RowStore;
}

namespace ado::sqlite {

// Hands a batch's parameter values to its statements: positional values are consumed in
// order, each statement taking as many as it has "?" marks; named values ("@Name") go to
// every statement that names them. Texts are bound as UTF-8 (as SQLite stores them, so that it
// need not convert them again), encoded once into a buffer the binder holds, or read where a
// row store holds them: a statement is reset or finalized before its binder (and that row
// store) goes.
class Binder
{
public:
    Binder() = default;
    explicit Binder(const QVariantList &values) : Binder(QStringList(), values) {}
    Binder(const QStringList &names, const QVariantList &values)
        : m_names(names), m_list(values), m_values(m_list.constData(), size_t(m_list.size()))
    {}
    // The values of `fields` of one row, in order.
    Binder(const RowStore &rows, qsizetype row, const QVector<int> &fields);
    Q_DISABLE_COPY_MOVE(Binder)

    void bind(sqlite3_stmt *stmt);

private:
    void encodeTexts();
    void bindOne(sqlite3_stmt *stmt, int index, qsizetype value);

    QStringList m_names;
    QVariantList m_list;
    QVarLengthArray<QVariant, 4> m_rowValues;    // a row's values that are no text or number
    std::span<const QVariant> m_values;          // the one of the two that is bound
    qsizetype m_next = 0;
    bool m_encoded = false;
    // Every text value the binder encodes, each ended by a NUL, one after another; the usual
    // few fit without an allocation.
    QVarLengthArray<char, 512> m_utf8;
    // How each value is bound: as UTF-8 text ended by a NUL, as a whole number, or as the
    // variant it is (the `number`th of m_values).
    struct Bound
    {
        enum Kind : quint8 { Variant, Text, Integer } kind = Variant;
        const char *text = nullptr;
        qint64 number = 0;              // Text: its size in bytes
    };
    QVarLengthArray<Bound, 16> m_bound;
};

} // namespace ado::sqlite
