#pragma once

#include <QHashFunctions>
#include <QtGlobal>

namespace sheet {

// The look of one cell. Colours are the spreadsheet's 0xBBGGRR values; -1 means "none of its
// own". Number formats are interned by the workbook (0 is "General").
struct CellStyle
{
    int numberFormat = 0;
    qint32 fill = -1;
    qint32 fontColour = -1;
    int fontSize = 0;   // points; 0 is the workbook's default (11)
    bool bold = false;
    bool borders = false;

    friend bool operator==(const CellStyle &, const CellStyle &) = default;
};

inline size_t qHash(const CellStyle &s, size_t seed = 0)
{
    return qHashMulti(seed, s.numberFormat, s.fill, s.fontColour, s.fontSize, s.bold,
                      s.borders);
}

// The default palette's colour of a ColorIndex (1 to 56), as 0xBBGGRR; -1 outside it.
qint32 paletteColour(int colorIndex);

} // namespace sheet
