// Rows of a result live in a `RowStore`: one 8-byte cell per value, short texts kept as UTF-8
// (each followed by a NUL) and made QStrings when read, everything else as QVariants beside; an
// assigned short text is stored as UTF-8 too (when UTF-8 holds it exactly, else as assigned), and
// places beside that are let go serve again. An added row's INSERT (`Driver::executeWithRow`)
// binds its texts and numbers where the store holds them, with no QVariant or QString on the
// way. Cells and texts fill fixed-size blocks (never
// copied as a result grows); a finished result hands its blocks, up to 32 MB per thread, to the
// next one, because first touching fresh memory costs more than reading the rows. Amounts are
// `text::Currency` on both engines (MONEY, decimals with 1–4 places; whole-number decimals are
// qint64); SQLite stores them as REAL when that is exact, so SQL sums and compares them.
// Databases made from `schema/` get one CHECK `kq_len` per table calling `kq_fits`, so an
// over-long text fails with SQL Server's 8152 and nothing is written.

#pragma once

#include "platform/text/currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <QVector>

#include <deque>
#include <optional>
#include <vector>

// The rows of a result, held compactly: one small cell per value, short texts as UTF-8 in
// shared buffers (made a QString when read; assigned ones too, when UTF-8 holds them exactly),
// and anything else (dates, binaries, long texts) as a QVariant beside. A client-side
// recordset keeps every row of its result, so this saves an allocation per row and per text.
// Cells and texts fill fixed-size blocks: a growing result is never copied to a larger
// buffer, and the blocks of a closed result (up to a bound) are kept for the next one of the
// thread, since touching fresh memory costs more than filling it. Not for the program.
namespace ado {

class RowStore
{
public:
    explicit RowStore(int columnCount = 0);
    RowStore(const RowStore &other) = default;
    RowStore(RowStore &&other) noexcept { *this = std::move(other); }
    RowStore &operator=(const RowStore &other);
    RowStore &operator=(RowStore &&other) noexcept;
    ~RowStore();

    int columnCount() const { return m_columns; }
    qsizetype size() const { return m_reordered ? qsizetype(m_order.size()) : m_physicalRows; }
    bool isEmpty() const { return size() == 0; }

    // Filling, a row at a time, its values in column order (the engines).
    void appendNull() { pushCell(makeCell(Null, 0)); }
    void appendInt(int value) { pushCell(makeCell(Int, value)); }
    void appendLongLong(qint64 value);
    void appendBool(bool value) { pushCell(makeCell(Bool, value ? 1 : 0)); }
    void appendDouble(double value);
    void appendAmount(text::Currency value);
    void appendUtf8(const char *data, qsizetype size);
    // Any value, as it is (Null, Empty and typed Nulls included).
    void appendValue(const QVariant &value);
    void appendRow(const QVector<QVariant> &values);
    void appendNullRow();

    QVariant value(qsizetype row, int column) const { return valueOf(cellAt(row, column)); }
    // The bytes of a short text as held, a NUL after them; nothing for any other value. Valid
    // while the store lives (the text buffers never move), so an engine binds them in place.
    std::optional<QByteArrayView> utf8(qsizetype row, int column) const
    {
        const Cell cell = cellAt(row, column);
        if (kindOf(cell) != Utf8)
            return std::nullopt;
        return textOf(cell);
    }
    // A whole number or a flag (1 or 0) as held; nothing for any other value.
    std::optional<qint64> integer(qsizetype row, int column) const
    {
        const Cell cell = cellAt(row, column);
        const Kind kind = kindOf(cell);
        if (kind != Int && kind != LongLong && kind != Bool)
            return std::nullopt;
        return numberOf(cell);
    }
    QVector<QVariant> row(qsizetype row) const;

    void setValue(qsizetype row, int column, const QVariant &value);
    void setValue(qsizetype row, int column, QVariant &&value);
    void setRow(qsizetype row, const QVector<QVariant> &values);
    // A written row's texts grown in place (slot) moved into the shared text buffers, as
    // assigned ones are: the rows a recordset adds stay in it until it closes, and would
    // otherwise hold an allocation per text.
    void compactTexts(qsizetype row);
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
    // One value in 64 bits: its kind in the low four, above them a signed number whose meaning
    // depends on the kind. What does not fit is held beside (m_doubles, m_variants).
    enum Kind : quint8 { Null, Empty, TypedNull, Int, LongLong, Bool, Double, Amount, Utf8,
                         Variant };
    // Int, LongLong, Bool: the value; Amount: its ten-thousandths; TypedNull: the type's id;
    // Double: its index in m_doubles; Variant: its index in m_variants; Utf8: its place in
    // m_texts (block number times 2^16 plus offset) times 2^16, plus its size in bytes.
    using Cell = quint64;
    static constexpr int kKindBits = 4;
    static Cell makeCell(Kind kind, qint64 number)
    {
        return (quint64(number) << kKindBits) | kind;
    }
    static Kind kindOf(Cell cell) { return Kind(cell & ((1u << kKindBits) - 1)); }
    static qint64 numberOf(Cell cell) { return qint64(cell) >> kKindBits; }
    static bool fits(qint64 number)
    {
        constexpr qint64 limit = qint64(1) << (63 - kKindBits);
        return number > -limit && number < limit;
    }

    static constexpr int kBlockBits = 12;  // 4096 cells, 32 KiB, a block
    static constexpr qsizetype kBlockCells = qsizetype(1) << kBlockBits;
    static constexpr int kTextBlockBits = 16;  // 64 KiB of texts a block

    void pushCell(Cell cell)
    {
        if (m_blocks.empty() || qsizetype(m_blocks.back().size()) == kBlockCells)
            addBlock();
        m_blocks.back().push_back(cell);
        if (++m_pending == m_columns) {
            if (m_reordered)
                m_order.push_back(m_physicalRows);
            ++m_physicalRows;
            m_pending = 0;
        }
    }
    void addBlock();
    // Hands the blocks to the next result of this thread (the memory stays warm).
    void recycle();
    // The cell for `value`, keeping what does not fit beside; `previous` is the cell it
    // replaces, whose place beside is used again.
    // An assigned value is moved in rather than copied (a text's copy costs a reference count
    // up and down through the metatype).
    template <typename Value>
    Cell encode(Value &&value, Cell previous = makeCell(Null, 0));
    // A place beside for a value, one let go before if there is one.
    template <typename Value>
    Cell holdBeside(Value &&value);
    // The Utf8 cell of text bytes added to the text buffers (a NUL after them).
    Cell storeUtf8(const char *data, qsizetype size);
    // The Utf8 cell of an assigned text; nothing for a text kept as it is (null, empty, long,
    // or one UTF-8 cannot hold exactly: a lone surrogate).
    std::optional<Cell> storeText(const QString &text);
    // A place beside let go, to serve again.
    void letGo(Cell cell);
    QVariant valueOf(Cell cell) const;
    QByteArrayView textOf(Cell cell) const;   // of a Utf8 cell
    qsizetype physicalRow(qsizetype row) const
    {
        return m_reordered ? m_order[size_t(row)] : row;
    }
    Cell &cellAt(qsizetype row, int column)
    {
        const qsizetype i = physicalRow(row) * m_columns + column;
        return m_blocks[size_t(i >> kBlockBits)][size_t(i & (kBlockCells - 1))];
    }
    Cell cellAt(qsizetype row, int column) const
    {
        const qsizetype i = physicalRow(row) * m_columns + column;
        return m_blocks[size_t(i >> kBlockBits)][size_t(i & (kBlockCells - 1))];
    }

    int m_columns = 0;
    int m_pending = 0;                  // values of the row being filled
    qsizetype m_physicalRows = 0;       // complete rows in the blocks, removed ones included
    // Physical rows, each m_columns cells, one after the other across the blocks.
    std::vector<std::vector<Cell>> m_blocks;
    // Row number -> physical row, once a row was removed; until then they are the same.
    bool m_reordered = false;
    std::vector<qsizetype> m_order;
    std::vector<std::vector<char>> m_texts;  // a text never crosses from one block to the next
    std::vector<double> m_doubles;
    std::deque<QVariant> m_variants;
    std::vector<qint64> m_freeVariants;     // places in m_variants let go, to be used again
    bool m_grown = false;                   // a value was taken out to grow (slot)
};

} // namespace ado
