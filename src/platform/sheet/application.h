#pragma once

#include "platform/sheet/workbook.h"

#include <QString>

#include <memory>

namespace sheet {

// The spreadsheet program as the exports drive it: hidden until made visible, new workbooks
// with the configured number of sheets, saving, quitting. Showing writes the active workbook
// and opens it with the desktop's handler, which is where the user sees it.
class Application
{
public:
    // Workbooks' own files go to `folder` (the temporary folder by default).
    explicit Application(const QString &folder = QString());
    ~Application();

    bool Visible = false;
    int SheetsInNewWorkbook = 3;
    // -4137 maximised; the desktop's handler decides, so it is only kept.
    int WindowState = 0;

    Workbook &addWorkbook();
    // Throws Error while there is no workbook.
    Workbook &activeWorkbook();
    Worksheet &activeSheet() { return activeWorkbook().activeSheet(); }
    bool hasWorkbook() const { return bool(m_book); }

    // When visible: the active workbook written and opened (once). False with the reason when
    // the file could not be written or opened; true when there is nothing to show.
    bool show(QString *error);
    // Closes without saving: a workbook not shown or saved leaves no file.
    void Quit();

private:
    QString m_folder;
    std::unique_ptr<Workbook> m_book;
    bool m_shown = false;
};

} // namespace sheet
