#pragma once

#include "platform/text/currency.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>

#include <vector>

// The rows of a result, held compactly: one small cell per value, short texts as UTF-8 in one
// buffer (made a QString when read), and anything else (dates, binaries, long texts, changed
// values) as a QVariant beside. A client-side recordset keeps every row of its result, so this
// saves an allocation per row and per text. Not for the program.
namespace ado {

class RowStore
{
public:
    explicit RowStore(int columnCount = 0);

    int columnCount() const { return m_columns; }
    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // Filling, a row at a time, its values in column order (the engines).
    void reserveCells(qsizetype cells);
    void appendNull() { push(Cell::Null, 0); }
    void appendInt(int value) { push(Cell::Int, value); }
    void appendLongLong(qint64 value) { push(Cell::LongLong, value); }
    void appendBool(bool value) { push(Cell::Bool, value ? 1 : 0); }
    void appendDouble(double value)
    {
        Cell cell;
        cell.real = value;
        cell.kind = Cell::Double;
        pushCell(cell);
    }
    void appendAmount(text::Currency value) { push(Cell::Amount, value.raw()); }
    void appendUtf8(const char *data, qsizetype size);
    // Any value, as it is (Null, Empty and typed Nulls included).
    void appendValue(const QVariant &value);
    void appendRow(const QVector<QVariant> &values);
    void appendNullRow();

    QVariant value(qsizetype row, int column) const;
    QVector<QVariant> row(qsizetype row) const;

    void setValue(qsizetype row, int column, const QVariant &value);
    void setRow(qsizetype row, const QVector<QVariant> &values);
    // The value as a QVariant changed in place (a long value growing piece by piece).
    QVariant &slot(qsizetype row, int column);
    void removeRow(qsizetype row);

    // Reading whole rows as a list of rows reads them (catalogs, tests).
    QVector<QVariant> at(qsizetype row) const { return this->row(row); }
    QVector<QVariant> first() const { return row(0); }
    // Empty when there is no such row.
    QVector<QVariant> value(qsizetype row) const;

    class const_iterator
    {
    public:
        const_iterator(const RowStore *store, qsizetype row) : m_store(store), m_row(row) {}
        QVector<QVariant> operator*() const { return m_store->row(m_row); }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_row != other.m_row; }

    private:
        const RowStore *m_store;
        qsizetype m_row;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    struct Cell
    {
        enum Kind : quint8 { Null, Empty, TypedNull, Int, LongLong, Bool, Double, Amount, Utf8,
                             Variant };
        union {
            qint64 integer = 0;   // Int, LongLong, Bool, Amount (raw), TypedNull (type id), Variant
                                  // (index), Utf8 (offset)
            double real;
        };
        qint32 size = 0;      // Utf8: bytes
        Kind kind = Null;
    };

    void push(Cell::Kind kind, qint64 integer)
    {
        Cell cell;
        cell.integer = integer;
        cell.kind = kind;
        pushCell(cell);
    }
    void pushCell(const Cell &cell)
    {
        m_cells.push_back(cell);
        if (++m_pending == m_columns) {
            m_rows.push_back(qsizetype(m_cells.size()) / m_columns - 1);
            m_pending = 0;
        }
    }
    Cell cellOf(const QVariant &value, qint64 variantIndex) const;
    QVariant valueOf(const Cell &cell) const;
    Cell &cellAt(qsizetype row, int column)
    {
        return m_cells[size_t(m_rows[size_t(row)] * m_columns + column)];
    }
    const Cell &cellAt(qsizetype row, int column) const
    {
        return m_cells[size_t(m_rows[size_t(row)] * m_columns + column)];
    }

    int m_columns = 0;
    int m_pending = 0;              // values of the row being filled
    std::vector<Cell> m_cells;      // physical rows, each m_columns cells
    std::vector<qsizetype> m_rows;  // row number -> physical row
    QByteArray m_text;
    QVector<QVariant> m_variants;
};

} // namespace ado
