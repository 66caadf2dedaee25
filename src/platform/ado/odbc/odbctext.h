#pragma once

#include <QString>

#include <sql.h>
#include <sqlext.h>

// unixODBC's SQLWCHAR is UTF-16, as QString is: texts cross the wide calls without conversion.
namespace ado::odbc {

// The text for an input argument of a wide call; valid while `text` lives.
inline SQLWCHAR *wide(const QString &text)
{
    return reinterpret_cast<SQLWCHAR *>(const_cast<ushort *>(text.utf16()));
}

// `length` characters, or up to the terminating zero when it is SQL_NTS.
QString fromWide(const SQLWCHAR *text, qsizetype length = SQL_NTS);

} // namespace ado::odbc
