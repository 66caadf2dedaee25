#include "tests/support/xlsxread.h"

#include <QJsonDocument>
#include <QProcess>

namespace {

const char *const Script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def colour(c):
    return c.rgb if c is not None and isinstance(c.rgb, str) else None
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        v = c.value
        if hasattr(v, 'isoformat'):
            v = v.isoformat()
        solid = c.fill is not None and c.fill.fill_type == 'solid'
        cells[c.coordinate] = {
            'v': v, 'type': c.data_type, 'fmt': c.number_format,
            'fill': colour(c.fill.fgColor) if solid else None,
            'font': colour(c.font.color), 'bold': bool(c.font.b), 'size': c.font.sz,
            'border': c.border.left.style}
# The file keeps a width with the cell padding; the spreadsheet shows it without.
widths = {k: round((d.width * 7 - 5) / 7, 1)
          for k, d in ws.column_dimensions.items() if d.customWidth}
print(json.dumps({'sheets': wb.sheetnames, 'view': ws.sheet_view.view,
                  'orientation': ws.page_setup.orientation, 'max_row': ws.max_row,
                  'widths': widths, 'cells': cells}))
)PY";

} // namespace

QJsonObject readWorkbook(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(Script), path});
    p.waitForFinished(60000);
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    if (!doc.isObject())
        return {{QStringLiteral("error"), QString::fromUtf8(p.readAllStandardError())}};
    return doc.object();
}
