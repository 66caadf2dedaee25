/*
 * Packs each value into a cell made of a kind and a number. The number is the value itself when it
 * fits, or else says where the value lies in m_doubles, m_text or m_variants. encode and valueOf
 * are the two directions of this packing, and a new kind needs both. Reads and changes find their
 * cells through m_rows, so row numbers can change without moving cells.
 */
#include "platform/ado/rowstore.h"

#include "platform/ado/types.h"

namespace ado {

namespace {

// Longer texts are decoded once, at fetch, rather than at every read (GetChunk reads a long
// value again and again).
constexpr qsizetype kLongText = 512;

} // namespace

RowStore::RowStore(int columnCount)
    : m_columns(columnCount)
{}

void RowStore::reserveCells(qsizetype cells)
{
    m_cells.reserve(cells);
}

void RowStore::appendLongLong(qint64 value)
{
    // A number too large for the cell's payload is kept whole as a QVariant instead.
    if (fits(value))
        pushCell(makeCell(LongLong, value));
    else
        appendValue(QVariant(qlonglong(value)));
}

void RowStore::appendDouble(double value)
{
    m_doubles.push_back(value);
    pushCell(makeCell(Double, qint64(m_doubles.size()) - 1));
}

void RowStore::appendAmount(text::Currency value)
{
    if (fits(value.raw()))
        pushCell(makeCell(Amount, value.raw()));
    else
        appendValue(value.toVariant());
}

void RowStore::appendUtf8(const char *data, qsizetype size)
{
    if (size > kLongText) {
        appendValue(QVariant(QString::fromUtf8(data, size)));
        return;
    }
    const qint64 offset = m_text.size();
    m_text.append(data, size);
    // The offset sits above the low 16 bits and the byte count within them; the limit of kLongText
    // keeps the count in range. Offset 1000 with 5 bytes gives 65536005, which valueOf splits back
    // into 1000 and 5.
    pushCell(makeCell(Utf8, (offset << 16) | size));
}

void RowStore::appendValue(const QVariant &value)
{
    pushCell(encode(value));
}

void RowStore::appendRow(const QVector<QVariant> &values)
{
    // A store made without a column count takes its width from its first row. After that, short
    // rows are filled with Null and extra values are ignored.
    if (m_columns == 0 && m_cells.isEmpty())
        m_columns = int(values.size());
    for (int c = 0; c < m_columns; ++c)
        appendValue(c < values.size() ? values.at(c) : nullValue());
}

void RowStore::appendNullRow()
{
    // Does nothing in the middle of a row, where whole-row cells would shift the columns.
    if (m_pending != 0 || m_columns == 0)
        return;
    m_cells.resize(m_cells.size() + m_columns, makeCell(Null, 0));
    // These cells bypass pushCell, so the row is numbered here: with 3 columns and 9 cells now
    // held, it is physical row 9 / 3 - 1 = 2.
    m_rows.push_back(m_cells.size() / m_columns - 1);
}

// previous is the cell being overwritten; its place in m_variants or m_doubles is reused where the
// kinds agree, so repeated changes do not grow them.
RowStore::Cell RowStore::encode(const QVariant &value, Cell previous)
{
    const int type = value.typeId();
    switch (type) {
    case QMetaType::UnknownType:
        return makeCell(Empty, 0);
    case QMetaType::Nullptr:
        return makeCell(Null, 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        break;
    default:
        if (type >= QMetaType::User && value.metaType() == QMetaType::fromType<text::Currency>())
            break;
        // Held beside as it is, typed Nulls included, in the place of the value it replaces.
        if (kindOf(previous) == Variant) {
            m_variants[numberOf(previous)] = value;
            return previous;
        }
        m_variants.append(value);
        return makeCell(Variant, m_variants.size() - 1);
    }
    // The old value is emptied rather than removed, since removal would shift the indexes other
    // cells hold.
    if (kindOf(previous) == Variant)
        m_variants[numberOf(previous)] = QVariant();
    if (value.isNull()) {
        // Engines hand typed Nulls (a null int column), which keep their type.
        return makeCell(TypedNull, type);
    }
    switch (type) {
    case QMetaType::Int:
        return makeCell(Int, value.toInt());
    case QMetaType::Bool:
        return makeCell(Bool, value.toBool() ? 1 : 0);
    case QMetaType::Double:
        if (kindOf(previous) == Double) {
            m_doubles[size_t(numberOf(previous))] = value.toDouble();
            return previous;
        }
        m_doubles.push_back(value.toDouble());
        return makeCell(Double, qint64(m_doubles.size()) - 1);
    default:
        break;
    }
    // Only LongLong and Currency reach this point; the other types have returned above.
    const qint64 number = type == QMetaType::LongLong ? value.toLongLong()
                                                      : value.value<text::Currency>().raw();
    if (fits(number))
        return makeCell(type == QMetaType::LongLong ? LongLong : Amount, number);
    m_variants.append(value);
    return makeCell(Variant, m_variants.size() - 1);
}

QVariant RowStore::valueOf(Cell cell) const
{
    const qint64 number = numberOf(cell);
    switch (kindOf(cell)) {
    case Null:
        return nullValue();
    case Empty:
        return QVariant();
    case TypedNull:
        return QVariant(QMetaType(int(number)));
    case Int:
        return QVariant(int(number));
    case LongLong:
        return QVariant(qlonglong(number));
    case Bool:
        return QVariant(number != 0);
    case Double:
        return QVariant(m_doubles[size_t(number)]);
    case Amount:
        return QVariant::fromValue(text::Currency::fromRaw(number));
    case Utf8:
        return QVariant(QString::fromUtf8(m_text.constData() + (number >> 16),
                                          number & 0xffff));
    case Variant:
        return m_variants.at(number);
    }
    return QVariant();
}

QVector<QVariant> RowStore::row(qsizetype row) const
{
    QVector<QVariant> values;
    values.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        values.append(value(row, c));
    return values;
}

// Checks the row number, unlike row(), which expects an existing one.
QVector<QVariant> RowStore::value(qsizetype row) const
{
    return row >= 0 && row < size() ? this->row(row) : QVector<QVariant>();
}

// A changed text is held as a QVariant, and the bytes of a text it replaces stay in m_text.
void RowStore::setValue(qsizetype row, int column, const QVariant &value)
{
    Cell &cell = cellAt(row, column);
    cell = encode(value, cell);
}

void RowStore::setRow(qsizetype row, const QVector<QVariant> &values)
{
    // Columns beyond the given values keep what they had, whereas appendRow fills them with Null.
    for (int c = 0; c < m_columns && c < values.size(); ++c)
        setValue(row, c, values.at(c));
}

// Moves the value into m_variants on first use, so later reads see what is written through the
// reference. The reference holds only until m_variants grows again.
QVariant &RowStore::slot(qsizetype row, int column)
{
    Cell &cell = cellAt(row, column);
    if (kindOf(cell) != Variant) {
        m_variants.append(valueOf(cell));
        cell = makeCell(Variant, m_variants.size() - 1);
    }
    return m_variants[numberOf(cell)];
}

void RowStore::removeRow(qsizetype row)
{
    // The cells stay where they are (their row only leaves the numbering); a value held beside
    // is let go.
    for (int c = 0; c < m_columns; ++c) {
        const Cell cell = cellAt(row, c);
        if (kindOf(cell) == Variant)
            m_variants[numberOf(cell)] = QVariant();
    }
    // Removing row 1 from the numbering 0, 1, 2 leaves 0, 2: row 1 now reads physical row 2.
    m_rows.erase(m_rows.begin() + row);
}

} // namespace ado
