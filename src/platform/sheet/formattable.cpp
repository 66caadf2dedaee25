#include "platform/sheet/formattable.h"

#include "platform/sheet/sheeterror.h"

#include <xlsxwriter.h>

namespace sheet {

namespace {

lxw_color_t rgb(qint32 bbggrr)
{
    return lxw_color_t(((bbggrr & 0xFF) << 16) | (bbggrr & 0xFF00) | ((bbggrr >> 16) & 0xFF));
}

} // namespace

int FormatTable::numberFormatId(const QString &format)
{
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return 0;
    const qsizetype i = m_numberFormats.indexOf(format);
    if (i >= 0)
        return int(i);
    m_numberFormats.append(format);
    return int(m_numberFormats.size() - 1);
}

lxw_format *FormatTable::format(const CellStyle &style)
{
    if (style == CellStyle())
        return nullptr;
    const auto it = m_formats.constFind(style);
    if (it != m_formats.cend())
        return *it;
    if (!m_book)
        throw Error(QStringLiteral("El libro ya fue escrito"));
    lxw_format *f = workbook_add_format(m_book);
    if (style.numberFormat > 0)
        format_set_num_format(f, m_numberFormats.at(style.numberFormat).toUtf8().constData());
    if (style.fill >= 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgb(style.fill));
    }
    if (style.fontColour >= 0)
        format_set_font_color(f, rgb(style.fontColour));
    if (style.fontSize > 0)
        format_set_font_size(f, style.fontSize);
    if (style.bold)
        format_set_bold(f);
    if (style.borders)
        format_set_border(f, LXW_BORDER_THIN);
    m_formats.insert(style, f);
    return f;
}

} // namespace sheet
