#pragma once

#include "platform/filedb/table.h"

#include <QString>

// Delimited text files as the text driver reads them: the first line names the columns, values
// are separated by commas (or by semicolons or tabs when the first line has those and no
// comma), a value in double quotes may hold separators, line breaks and doubled quotes. The
// text is UTF-8 when it is valid UTF-8, otherwise Windows-1252.
namespace filedb {

// False, with *error set, when the file cannot be read.
bool readDelimited(const QString &path, Table *table, QString *error);

} // namespace filedb
