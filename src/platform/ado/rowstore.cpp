#include "platform/ado/rowstore.h"

#include "platform/ado/types.h"

#include <QStringEncoder>

namespace ado {

namespace {

// Longer texts are decoded once, at fetch, rather than at every read (GetChunk reads a long
// value again and again).
constexpr qsizetype kLongText = 512;

// Blocks of finished results, kept warm for the next result of the same thread.
struct BlockPool
{
    std::vector<std::vector<quint64>> cells;
    std::vector<std::vector<char>> texts;
    size_t bytes = 0;
    ~BlockPool();
};
constexpr size_t kPoolBytes = size_t(32) << 20;
// Plain flag, still readable after the pool is gone (results destroyed at exit).
thread_local bool poolGone = false;
thread_local BlockPool pool;

BlockPool::~BlockPool()
{
    poolGone = true;
}

template <typename T>
std::vector<T> takeBlock(std::vector<std::vector<T>> &kept, size_t capacity)
{
    if (!poolGone && !kept.empty()) {
        std::vector<T> block = std::move(kept.back());
        kept.pop_back();
        pool.bytes -= capacity * sizeof(T);
        return block;
    }
    std::vector<T> block;
    block.reserve(capacity);
    return block;
}

template <typename T>
void keepBlocks(std::vector<std::vector<T>> &blocks, std::vector<std::vector<T>> &kept,
                size_t capacity)
{
    for (std::vector<T> &block : blocks) {
        if (poolGone || block.capacity() != capacity
            || pool.bytes + capacity * sizeof(T) > kPoolBytes)
            break;
        block.clear();
        pool.bytes += capacity * sizeof(T);
        kept.push_back(std::move(block));
    }
    blocks.clear();
}

} // namespace

RowStore::RowStore(int columnCount)
    : m_columns(columnCount)
{}

RowStore &RowStore::operator=(const RowStore &other)
{
    if (this != &other)
        *this = RowStore(other);
    return *this;
}

RowStore &RowStore::operator=(RowStore &&other) noexcept
{
    if (this == &other)
        return *this;
    recycle();
    m_columns = other.m_columns;
    m_pending = other.m_pending;
    m_physicalRows = other.m_physicalRows;
    m_blocks = std::move(other.m_blocks);
    m_reordered = other.m_reordered;
    m_order = std::move(other.m_order);
    m_texts = std::move(other.m_texts);
    m_doubles = std::move(other.m_doubles);
    m_variants = std::move(other.m_variants);
    m_freeVariants = std::move(other.m_freeVariants);
    m_grown = other.m_grown;
    other.m_pending = 0;
    other.m_physicalRows = 0;
    other.m_reordered = false;
    other.m_blocks.clear();
    other.m_order.clear();
    other.m_texts.clear();
    other.m_doubles.clear();
    other.m_variants.clear();
    other.m_freeVariants.clear();
    other.m_grown = false;
    return *this;
}

RowStore::~RowStore()
{
    recycle();
}

void RowStore::recycle()
{
    keepBlocks(m_blocks, pool.cells, size_t(kBlockCells));
    keepBlocks(m_texts, pool.texts, size_t(1) << kTextBlockBits);
}

void RowStore::addBlock()
{
    m_blocks.push_back(takeBlock(pool.cells, size_t(kBlockCells)));
}

void RowStore::appendLongLong(qint64 value)
{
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
    pushCell(storeUtf8(data, size));
}

RowStore::Cell RowStore::storeUtf8(const char *data, qsizetype size)
{
    constexpr size_t blockSize = size_t(1) << kTextBlockBits;
    if (m_texts.empty() || m_texts.back().size() + size_t(size) + 1 > blockSize)
        m_texts.push_back(takeBlock(pool.texts, blockSize));
    std::vector<char> &block = m_texts.back();
    const qint64 offset = (qint64(m_texts.size() - 1) << kTextBlockBits) + qint64(block.size());
    block.insert(block.end(), data, data + size);
    block.push_back('\0');
    return makeCell(Utf8, (offset << 16) | size);
}

std::optional<RowStore::Cell> RowStore::storeText(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype room = encoder.requiredSpace(text.size());
    if (text.isEmpty() || room > kLongText)
        return std::nullopt;
    char utf8[kLongText];
    const char *end = encoder.appendToBuffer(utf8, text);
    if (encoder.hasError())
        return std::nullopt;
    return storeUtf8(utf8, end - utf8);
}

void RowStore::letGo(Cell cell)
{
    m_variants[size_t(numberOf(cell))] = QVariant();
    m_freeVariants.push_back(numberOf(cell));
}

void RowStore::appendValue(const QVariant &value)
{
    pushCell(encode(value));
}

void RowStore::appendRow(const QVector<QVariant> &values)
{
    if (m_columns == 0 && m_blocks.empty())
        m_columns = int(values.size());
    for (int c = 0; c < m_columns; ++c)
        appendValue(c < values.size() ? values.at(c) : nullValue());
}

void RowStore::appendNullRow()
{
    if (m_pending != 0 || m_columns == 0)
        return;
    // Filled a block's worth at a time: AddNew runs once per row added.
    qsizetype left = m_columns;
    while (left > 0) {
        if (m_blocks.empty() || qsizetype(m_blocks.back().size()) == kBlockCells)
            addBlock();
        std::vector<Cell> &block = m_blocks.back();
        const qsizetype n = qMin(left, kBlockCells - qsizetype(block.size()));
        block.insert(block.end(), size_t(n), makeCell(Null, 0));
        left -= n;
    }
    if (m_reordered)
        m_order.push_back(m_physicalRows);
    ++m_physicalRows;
}

template <typename Value>
RowStore::Cell RowStore::encode(Value &&value, Cell previous)
{
    const QVariant &read = value;
    const int type = read.typeId();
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
    case QMetaType::QString:
        if (const std::optional<Cell> text = storeText(*static_cast<const QString *>(
                read.constData()))) {
            if (kindOf(previous) == Variant)
                letGo(previous);
            return *text;
        }
        [[fallthrough]];
    default:
        if (type >= QMetaType::User && read.metaType() == QMetaType::fromType<text::Currency>())
            break;
        // Held beside as it is, typed Nulls included, in the place of the value it replaces.
        if (kindOf(previous) == Variant) {
            m_variants[size_t(numberOf(previous))] = std::forward<Value>(value);
            return previous;
        }
        return holdBeside(std::forward<Value>(value));
    }
    if (kindOf(previous) == Variant)
        letGo(previous);
    if (read.isNull()) {
        // Engines hand typed Nulls (a null int column), which keep their type.
        return makeCell(TypedNull, type);
    }
    // The type is exactly known here: read the held value without QVariant's conversions.
    switch (type) {
    case QMetaType::Int:
        return makeCell(Int, *static_cast<const int *>(read.constData()));
    case QMetaType::Bool:
        return makeCell(Bool, *static_cast<const bool *>(read.constData()) ? 1 : 0);
    case QMetaType::Double:
        if (kindOf(previous) == Double) {
            m_doubles[size_t(numberOf(previous))] = read.toDouble();
            return previous;
        }
        m_doubles.push_back(read.toDouble());
        return makeCell(Double, qint64(m_doubles.size()) - 1);
    default:
        break;
    }
    const qint64 number = type == QMetaType::LongLong ? read.toLongLong()
                                                      : read.value<text::Currency>().raw();
    if (fits(number))
        return makeCell(type == QMetaType::LongLong ? LongLong : Amount, number);
    return holdBeside(std::forward<Value>(value));
}

template <typename Value>
RowStore::Cell RowStore::holdBeside(Value &&value)
{
    if (!m_freeVariants.empty()) {
        const qint64 place = m_freeVariants.back();
        m_freeVariants.pop_back();
        m_variants[size_t(place)] = std::forward<Value>(value);
        return makeCell(Variant, place);
    }
    m_variants.push_back(std::forward<Value>(value));
    return makeCell(Variant, qint64(m_variants.size()) - 1);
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
        return QVariant(QString::fromUtf8(textOf(cell)));
    case Variant:
        return m_variants[size_t(number)];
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

QVector<QVariant> RowStore::value(qsizetype row) const
{
    return row >= 0 && row < size() ? this->row(row) : QVector<QVariant>();
}

void RowStore::setValue(qsizetype row, int column, const QVariant &value)
{
    Cell &cell = cellAt(row, column);
    cell = encode(value, cell);
}

void RowStore::setValue(qsizetype row, int column, QVariant &&value)
{
    Cell &cell = cellAt(row, column);
    cell = encode(std::move(value), cell);
}

void RowStore::setRow(qsizetype row, const QVector<QVariant> &values)
{
    for (int c = 0; c < m_columns && c < values.size(); ++c)
        setValue(row, c, values.at(c));
}

QByteArrayView RowStore::textOf(Cell cell) const
{
    const qint64 number = numberOf(cell);
    const qint64 offset = number >> 16;
    const std::vector<char> &block = m_texts[size_t(offset >> kTextBlockBits)];
    return QByteArrayView(block.data() + (offset & ((qint64(1) << kTextBlockBits) - 1)),
                          number & 0xffff);
}

QVariant &RowStore::slot(qsizetype row, int column)
{
    Cell &cell = cellAt(row, column);
    if (kindOf(cell) != Variant)
        cell = holdBeside(valueOf(cell));
    m_grown = true;
    return m_variants[size_t(numberOf(cell))];
}

void RowStore::compactTexts(qsizetype row)
{
    // Assigned texts are stored compactly already; only a grown one can be left.
    if (!m_grown)
        return;
    m_grown = false;
    for (int c = 0; c < m_columns; ++c) {
        Cell &cell = cellAt(row, c);
        if (kindOf(cell) != Variant)
            continue;
        const QVariant &held = m_variants[size_t(numberOf(cell))];
        if (held.typeId() != QMetaType::QString)
            continue;
        if (const std::optional<Cell> text = storeText(*static_cast<const QString *>(
                held.constData()))) {
            letGo(cell);
            cell = *text;
        }
    }
}

void RowStore::removeRow(qsizetype row)
{
    // The cells stay where they are (their row only leaves the numbering); a value held beside
    // is let go.
    for (int c = 0; c < m_columns; ++c) {
        const Cell cell = cellAt(row, c);
        if (kindOf(cell) == Variant)
            letGo(cell);
    }
    if (!m_reordered) {
        m_order.resize(size_t(m_physicalRows));
        for (qsizetype r = 0; r < m_physicalRows; ++r)
            m_order[size_t(r)] = r;
        m_reordered = true;
    }
    m_order.erase(m_order.begin() + row);
}

} // namespace ado
