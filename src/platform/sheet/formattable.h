#pragma once

#include "platform/sheet/cellstyle.h"

#include <QHash>
#include <QString>
#include <QStringList>

struct lxw_format;
struct lxw_workbook;

namespace sheet {

// The formats of one workbook: number formats interned as small numbers, and one library
// format per distinct cell style, made when first asked for.
class FormatTable
{
public:
    void setWorkbook(lxw_workbook *book) { m_book = book; }

    // 0 is "General".
    int numberFormatId(const QString &format);
    // nullptr for the default style.
    lxw_format *format(const CellStyle &style);

private:
    lxw_workbook *m_book = nullptr;
    QStringList m_numberFormats{QString()};
    QHash<CellStyle, lxw_format *> m_formats;
};

} // namespace sheet
