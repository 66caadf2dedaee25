#pragma once

#include "platform/sheet/formattable.h"
#include "platform/sheet/worksheet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct lxw_workbook;

namespace sheet {

// A new workbook of `sheets` sheets ("Hoja1", "Hoja2"…), written as .xlsx by libxlsxwriter in
// constant-memory mode. The file is written once: into the workbook's own file in `folder`
// (write) or to a name of the caller's (saveAs). A workbook never written leaves no file.
class Workbook
{
public:
    Workbook(int sheets, const QString &folder);
    ~Workbook();

    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    int sheetCount() const { return int(m_sheets.size()); }
    Worksheet &sheet(int index) { return *m_sheets.at(size_t(index)); }
    Worksheet &activeSheet() { return *m_sheets.front(); }

    // Writes the file (once) and gives its path; false with the reason otherwise.
    bool write(QString *path, QString *error);
    // Writes the file and puts it under `path`, replacing a file of that name.
    bool saveAs(const QString &path, QString *error);
    bool written() const { return m_written; }

private:
    lxw_workbook *m_book = nullptr;
    QString m_path;
    bool m_written = false;
    QString m_writeError;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    FormatTable m_formats;
};

} // namespace sheet
