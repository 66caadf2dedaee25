#pragma once

#include "platform/filedb/table.h"

#include <QString>
#include <QStringList>

// Excel 97–2003 workbooks (.xls) through libfreexl. A sheet is the table "name$"; its first row
// names the columns (as the spreadsheet driver reads with HDR=Yes).
namespace filedb {

bool xlsSheets(const QString &path, QStringList *sheets, QString *error);
// `sheet` with or without its closing "$".
bool readXlsSheet(const QString &path, const QString &sheet, Table *table, QString *error);

} // namespace filedb
