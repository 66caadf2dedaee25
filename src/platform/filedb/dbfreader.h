#pragma once

#include "platform/filedb/table.h"

#include <QString>

// dBase tables (.dbf) through shapelib. Texts are Windows-1252, or UTF-8 when the table's code
// page says so; deleted records are left out.
namespace filedb {

bool readDbf(const QString &path, Table *table, QString *error);

} // namespace filedb
