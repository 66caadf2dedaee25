#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>

namespace ado { class Recordset; }

// The rows of the page on screen, addressed as the family's flex grid addresses them: row 0 is
// the header row (shown by the view's header), rows 1.. the model's rows; column 0 is the
// ordinal or check column. Cell colours and fonts live here too.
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

    QList<QStringList> m_cells;     // row 0 holds the headers
    int m_cols = 2;
    QHash<quint64, QColor> m_colours;
    QHash<quint64, QFont> m_fonts;
    QColor m_back = Qt::white;
    QColor m_fixedBack = QColor(230, 230, 230);
};
