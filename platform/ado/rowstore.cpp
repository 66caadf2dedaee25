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
    m_cells.reserve(size_t(cells));
}

void RowStore::appendUtf8(const char *data, qsizetype size)
{
    if (size > kLongText) {
        appendValue(QVariant(QString::fromUtf8(data, size)));
        return;
    }
    Cell cell;
    cell.integer = m_text.size();
    cell.size = qint32(size);
    cell.kind = Cell::Utf8;
    m_text.append(data, size);
    pushCell(cell);
}

void RowStore::appendValue(const QVariant &value)
{
    const Cell cell = cellOf(value, m_variants.size());
    if (cell.kind == Cell::Variant)
        m_variants.append(value);
    pushCell(cell);
}

void RowStore::appendRow(const QVector<QVariant> &values)
{
    if (m_columns == 0 && m_cells.empty())
        m_columns = int(values.size());
    for (int c = 0; c < m_columns; ++c)
        appendValue(c < values.size() ? values.at(c) : nullValue());
}

void RowStore::appendNullRow()
{
    if (m_pending != 0 || m_columns == 0)
        return;
    m_cells.resize(m_cells.size() + size_t(m_columns));
    m_rows.push_back(qsizetype(m_cells.size()) / m_columns - 1);
}

// The cell that holds `value`; a Variant cell points at `variantIndex`.
RowStore::Cell RowStore::cellOf(const QVariant &value, qint64 variantIndex) const
{
    Cell cell;
    cell.kind = Cell::Variant;
    cell.integer = variantIndex;
    const int type = value.typeId();
    switch (type) {
    case QMetaType::UnknownType:
        cell.kind = Cell::Empty;
        return cell;
    case QMetaType::Nullptr:
        cell.kind = Cell::Null;
        return cell;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        break;
    default:
        if (value.metaType() != QMetaType::fromType<text::Currency>())
            return cell;   // held beside as it is, typed Nulls included
        break;
    }
    if (value.isNull()) {
        // Engines hand typed Nulls (a null int column), which keep their type.
        cell.kind = Cell::TypedNull;
        cell.integer = type;
        return cell;
    }
    switch (type) {
    case QMetaType::Int:
        cell.kind = Cell::Int;
        cell.integer = value.toInt();
        break;
    case QMetaType::LongLong:
        cell.kind = Cell::LongLong;
        cell.integer = value.toLongLong();
        break;
    case QMetaType::Bool:
        cell.kind = Cell::Bool;
        cell.integer = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Double:
        cell.kind = Cell::Double;
        cell.real = value.toDouble();
        break;
    default:
        cell.kind = Cell::Amount;
        cell.integer = value.value<text::Currency>().raw();
        break;
    }
    return cell;
}

QVariant RowStore::valueOf(const Cell &cell) const
{
    switch (cell.kind) {
    case Cell::Null:
        return nullValue();
    case Cell::Empty:
        return QVariant();
    case Cell::TypedNull:
        return QVariant(QMetaType(int(cell.integer)));
    case Cell::Int:
        return QVariant(int(cell.integer));
    case Cell::LongLong:
        return QVariant(qlonglong(cell.integer));
    case Cell::Bool:
        return QVariant(cell.integer != 0);
    case Cell::Double:
        return QVariant(cell.real);
    case Cell::Amount:
        return QVariant::fromValue(text::Currency::fromRaw(cell.integer));
    case Cell::Utf8:
        return QVariant(QString::fromUtf8(m_text.constData() + cell.integer, cell.size));
    case Cell::Variant:
        return m_variants.at(cell.integer);
    }
    return QVariant();
}

QVariant RowStore::value(qsizetype row, int column) const
{
    return valueOf(cellAt(row, column));
}

QVector<QVariant> RowStore::row(qsizetype row) const
{
    QVector<QVariant> values;
    values.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        values.append(value(row, c));
    return values;
}

QVector<QVariant> RowStore::value(qsizetype row) const
{
    return row >= 0 && row < size() ? this->row(row) : QVector<QVariant>();
}

void RowStore::setValue(qsizetype row, int column, const QVariant &value)
{
    Cell &cell = cellAt(row, column);
    // A value held beside keeps its place; the others take a new one.
    const bool reuse = cell.kind == Cell::Variant;
    const qint64 index = reuse ? cell.integer : m_variants.size();
    const Cell next = cellOf(value, index);
    if (next.kind == Cell::Variant) {
        if (reuse)
            m_variants[index] = value;
        else
            m_variants.append(value);
    } else if (reuse) {
        m_variants[index] = QVariant();
    }
    cell = next;
}

void RowStore::setRow(qsizetype row, const QVector<QVariant> &values)
{
    for (int c = 0; c < m_columns && c < values.size(); ++c)
        setValue(row, c, values.at(c));
}

QVariant &RowStore::slot(qsizetype row, int column)
{
    Cell &cell = cellAt(row, column);
    if (cell.kind != Cell::Variant) {
        m_variants.append(valueOf(cell));
        cell.kind = Cell::Variant;
        cell.integer = m_variants.size() - 1;
    }
    return m_variants[cell.integer];
}

void RowStore::removeRow(qsizetype row)
{
    // The cells stay where they are (their row only leaves the numbering); a value held beside
    // is let go.
    for (int c = 0; c < m_columns; ++c) {
        const Cell &cell = cellAt(row, c);
        if (cell.kind == Cell::Variant)
            m_variants[cell.integer] = QVariant();
    }
    m_rows.erase(m_rows.begin() + row);
}

} // namespace ado
