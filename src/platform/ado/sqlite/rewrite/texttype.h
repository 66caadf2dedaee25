#pragma once

#include <QStringView>

namespace ado::rewrite {

// Whether a type name, without brackets or size, is one of SQL Server's text types: CHAR,
// VARCHAR, NCHAR, NVARCHAR, TEXT, NTEXT, SYSNAME (letter case ignored).
bool isTextType(QStringView name);

} // namespace ado::rewrite
