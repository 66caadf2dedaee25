/*
 * Copies a driver's wide text into a QString, counting to the closing zero when given SQL_NTS.
 */
#include "platform/ado/odbc/odbctext.h"

namespace ado::odbc {

QString fromWide(const SQLWCHAR *text, qsizetype length)
{
    if (!text)
        return QString();
    if (length == SQL_NTS) {
        length = 0;
        while (text[length])
            ++length;
    }
    return QString(reinterpret_cast<const QChar *>(text), length);
}

} // namespace ado::odbc
