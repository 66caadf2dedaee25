#include "controls/grid/gridmodel.h"

#include "base/vornutil.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"

#include <algorithm>
#include <vector>

namespace {

// Characters per block of bound texts; a longer text has a block of its own.
constexpr qsizetype BlockSize = 8192;

// The symbol font's two check boxes, drawn with the fonts at hand.
QString simbolo(const QString &text)
{
    if (text == u"q")
        return QStringLiteral("\u2610");
    if (text == u"\u00FE")
        return QStringLiteral("\u2611");
    return text;
}

// Appends a text held as UTF-8 as QString::fromUtf8 reads it; an ASCII text, most of a page,
// goes in without a string of its own.
void appendUtf8(QString &block, QByteArrayView bytes)
{
    uchar bits = 0;
    for (const char c : bytes)
        bits |= uchar(c);
    if (bits < 0x80)
        block.append(QLatin1StringView(bytes.data(), bytes.size()));
    else
        block.append(QString::fromUtf8(bytes));
}

} // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_cells = {QStringList(m_cols), QStringList(m_cols)};
}

void GridModel::setRows(int rows)
{
    rows = qMax(rows, 1);
    if (rows == Rows())
        return;
    beginResetModel();
    while (Rows() > rows)
        m_cells.removeLast();
    while (Rows() < rows)
        m_cells.append(QStringList(m_cols));
    endResetModel();
}

void GridModel::setCols(int cols)
{
    cols = qMax(cols, 1);
    if (cols == m_cols)
        return;
    beginResetModel();
    unpackAll();
    m_cols = cols;
    for (QStringList &fila : m_cells)
        fila.resize(cols);
    endResetModel();
}

void GridModel::addRow()
{
    const int fila = Rows();
    beginInsertRows(QModelIndex(), fila - 1, fila - 1);
    m_cells.append(QStringList(m_cols));
    endInsertRows();
}

void GridModel::Clear()
{
    beginResetModel();
    dropBound();
    for (QStringList &fila : m_cells)
        fila = QStringList(m_cols);
    m_colours.clear();
    m_fonts.clear();
    endResetModel();
}

void GridModel::check(int row, int col) const
{
    // The flex grid's "subscript out of range".
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        throw ado::Exception(381, QStringLiteral("Subscript out of range"));
}

QStringView GridModel::boundText(int row, int col) const
{
    const qsizetype cell = qsizetype(row - 1) * m_boundCols + (col - 1);
    const auto after = std::upper_bound(m_blockStart.cbegin(), m_blockStart.cend(), cell);
    const qsizetype block = (after - m_blockStart.cbegin()) - 1;
    const qsizetype start = boundStart(cell, block);
    return QStringView(m_blocks.at(block)).sliced(start, m_ends.at(cell) - start);
}

QString GridModel::cellText(int row, int col) const
{
    const QStringList &fila = m_cells.at(row);
    if (!fila.isEmpty())
        return fila.at(col);
    if (col == 0)
        return m_boundFirst.at(row - 1);
    if (m_nulls.testBit(qsizetype(row - 1) * m_boundCols + (col - 1)))
        return QString();
    return boundText(row, col).toString();
}

void GridModel::unpack(int row)
{
    QStringList &fila = m_cells[row];
    if (!fila.isEmpty())
        return;
    QStringList propia(m_cols);
    for (int c = 0; c < m_cols; ++c)
        propia[c] = cellText(row, c);
    fila = propia;
}

void GridModel::unpackAll()
{
    for (int r = 1; r < Rows(); ++r)
        unpack(r);
    dropBound();
}

void GridModel::dropBound()
{
    m_boundFirst.clear();
    m_blocks.clear();
    m_blockStart.clear();
    m_ends.clear();
    m_nulls.clear();
    m_boundCols = 0;
}

QString GridModel::TextMatrix(int row, int col) const
{
    check(row, col);
    return cellText(row, col);
}

qsizetype GridModel::TextLength(int row, int col) const
{
    check(row, col);
    const QStringList &fila = m_cells.at(row);
    if (!fila.isEmpty())
        return fila.at(col).size();
    return col == 0 ? m_boundFirst.at(row - 1).size() : boundText(row, col).size();
}

qsizetype GridModel::LongestText(int col) const
{
    check(0, col);
    qsizetype longest = 0;
    // The bound cells of a column come in order, so their blocks are walked along with them.
    qsizetype block = 0;
    for (int r = 0; r < Rows(); ++r) {
        const QStringList &fila = m_cells.at(r);
        qsizetype length = 0;
        if (!fila.isEmpty()) {
            length = fila.at(col).size();
        } else if (col == 0) {
            length = m_boundFirst.at(r - 1).size();
        } else {
            const qsizetype cell = qsizetype(r - 1) * m_boundCols + (col - 1);
            while (block + 1 < m_blockStart.size() && m_blockStart.at(block + 1) <= cell)
                ++block;
            length = m_ends.at(cell) - boundStart(cell, block);
        }
        longest = qMax(longest, length);
    }
    return longest;
}

void GridModel::setTextMatrix(int row, int col, const QString &text)
{
    check(row, col);
    QStringList &fila = m_cells[row];
    if (fila.isEmpty()) {
        if (col == 0) {
            m_boundFirst[row - 1] = text;
            changed(row, col);
            return;
        }
        unpack(row);
    }
    fila[col] = text;
    changed(row, col);
}

QColor GridModel::CellBackColor(int row, int col) const
{
    check(row, col);
    return m_colours.value(key(row, col));
}

void GridModel::setCellBackColor(int row, int col, const QColor &colour)
{
    check(row, col);
    m_colours.insert(key(row, col), colour);
    changed(row, col);
}

void GridModel::setCellFont(int row, int col, const QFont &font)
{
    check(row, col);
    m_fonts.insert(key(row, col), font);
    changed(row, col);
}

QString GridModel::CellFontName(int row, int col) const
{
    check(row, col);
    const auto it = m_fonts.constFind(key(row, col));
    return it == m_fonts.cend() ? QString() : it->family();
}

void GridModel::changed(int row, int col)
{
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex i = index(row - 1, col);
    Q_EMIT dataChanged(i, i);
}

void GridModel::refresh()
{
    if (Rows() > 1)
        Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, m_cols - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

void GridModel::bind(ado::Recordset &rs)
{
    VornUtil util;
    beginResetModel();
    m_colours.clear();
    m_fonts.clear();
    const int campos = rs.fieldCount();
    m_cols = campos + 1;
    m_cells.clear();
    dropBound();
    const qsizetype filas = qMax(rs.recordCount(), 0);
    m_cells.reserve(filas + 2);
    m_ends.reserve(filas * campos);
    m_nulls = QBitArray(filas * campos);
    QStringList cabecera(m_cols);
    std::vector<ado::Field> fields;
    for (int i = 0; i < campos; ++i) {
        fields.push_back(rs.field(i));
        cabecera[i + 1] = fields.back().name();
    }
    m_cells.append(cabecera);
    QString block;
    qsizetype cell = 0;
    for (; !rs.eof(); rs.moveNext()) {
        m_cells.append(QStringList());
        for (const ado::Field &field : fields) {
            // A text is its own words; only other values need the field's wording.
            const std::optional<QByteArrayView> bytes = field.utf8();
            const QString texto = bytes ? QString() : util.TextoDeCampo(field.value());
            // No more UTF-16 units than UTF-8 bytes.
            const qsizetype longitud = bytes ? bytes->size() : texto.size();
            if (block.isNull() || block.size() + longitud > block.capacity()) {
                if (!block.isNull())
                    m_blocks.append(block);
                block = QString();
                block.reserve(qMax(BlockSize, longitud));
                m_blockStart.append(cell);
            }
            if (bytes)
                appendUtf8(block, *bytes);
            else
                block.append(texto);
            m_ends.append(qint32(block.size()));
            if (bytes ? bytes->isNull() : texto.isNull()) {
                if (cell >= m_nulls.size())
                    m_nulls.resize(cell + 1);
                m_nulls.setBit(cell);
            }
            ++cell;
        }
    }
    if (!block.isNull())
        m_blocks.append(block);
    m_boundFirst.resize(m_cells.size() - 1);
    m_nulls.resize(cell);
    m_boundCols = campos;
    if (m_cells.size() < 2)
        m_cells.append(QStringList(m_cols));
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Rows() - 1;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row() + 1;
    const int col = index.column();
    const quint64 k = key(row, col);
    switch (role) {
    case Qt::DisplayRole: {
        const QString texto = cellText(row, col);
        return m_fonts.contains(k) ? simbolo(texto) : texto;
    }
    case Qt::BackgroundRole: {
        const auto it = m_colours.constFind(k);
        if (it != m_colours.cend())
            return *it;
        return col == 0 ? m_fixedBack : m_back;
    }
    case Qt::FontRole: {
        const auto it = m_fonts.constFind(k);
        return it == m_fonts.cend() ? QVariant() : QVariant(*it);
    }
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    const quint64 k = key(0, section);
    switch (role) {
    case Qt::DisplayRole:
        return m_fonts.contains(k) ? simbolo(m_cells.at(0).at(section))
                                   : m_cells.at(0).at(section);
    case Qt::BackgroundRole:
        return m_colours.value(k, m_fixedBack);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return QVariant();
    }
}
