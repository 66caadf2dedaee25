#pragma once

#include <QAbstractTableModel>
#include <QBitArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>

namespace ado { class Recordset; }

// The rows of the page on screen, addressed as the family's flex grid addresses them: row 0 is
// the header row (shown by the view's header), rows 1.. the model's rows; column 0 is the
// ordinal or check column. Cell colours and fonts live here too. A page's rows are bound from
// their recordset into a few large blocks of text rather than a string per cell: most of their
// cost was in the memory a string per cell first touches.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridModel(QObject *parent = nullptr);

    int Rows() const { return int(m_cells.size()); }
    int Cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);
    void addRow();
    // Texts, colours and fonts emptied; the size stays.
    void Clear();

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // The length of a cell's text, without making the text.
    qsizetype TextLength(int row, int col) const;
    // The longest TextLength of a column, headers included, read in one pass.
    qsizetype LongestText(int col) const;
    // Whether any cell has a colour of its own.
    bool hasCellColours() const { return !m_colours.isEmpty(); }
    // An invalid colour: the cell has none of its own.
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &colour);
    void setCellFont(int row, int col, const QFont &font);
    QString CellFontName(int row, int col) const;

    // The rows of a recordset, with its field names as headers: column c shows field c - 1.
    void bind(ado::Recordset &rs);
    // Several cells changed without their own notices.
    void refresh();

    // Colours the grid paints without a cell colour of their own.
    void setBackColor(const QColor &c) { m_back = c; }
    void setFixedBackColor(const QColor &c) { m_fixedBack = c; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    void check(int row, int col) const;
    void changed(int row, int col);
    // A bound row's text (see m_blocks).
    QStringView boundText(int row, int col) const;
    // Where a bound cell's text starts in its block, `block`.
    qsizetype boundStart(qsizetype cell, qsizetype block) const
    {
        return cell == m_blockStart.at(block) ? 0 : m_ends.at(cell - 1);
    }
    QString cellText(int row, int col) const;
    // A bound row gets a list of all its cells, so that one of them other than its ordinal can
    // be written.
    void unpack(int row);
    void unpackAll();
    void dropBound();

    // Each row's own texts, row 0 the headers; an empty list is a bound row's, whose ordinal is
    // in m_boundFirst and the rest in m_blocks.
    QList<QStringList> m_cells;
    int m_cols = 2;
    QStringList m_boundFirst;
    // The data cells (columns 1 to m_boundCols) of the bound rows as bound, row by row, one
    // after another in m_blocks: a block starts at cell m_blockStart[b], and cell i ends at
    // m_ends[i] within its block. m_nulls marks the cells that held Null.
    QList<QString> m_blocks;
    QList<qsizetype> m_blockStart;
    QList<qint32> m_ends;
    QBitArray m_nulls;
    int m_boundCols = 0;
    QHash<quint64, QColor> m_colours;
    QHash<quint64, QFont> m_fonts;
    QColor m_back = Qt::white;
    QColor m_fixedBack = QColor(230, 230, 230);
};
