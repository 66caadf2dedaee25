#pragma once

#include <QString>
#include <QStringView>

namespace ado::rewrite {

// Reads the content of a text literal as a date, the way SQL Server reads it under a
// day-first language, and writes it in the form the SQLite database stores dates:
// 'YYYY-MM-DD HH:MM:SS[.mmm]', midnight when no time is given, milliseconds kept as DATETIME
// keeps them (to three-hundredths of a second, '.mmm' only when not zero).
//  - day first: '31/12/2024', '17/12/24 10:30', '01/12/2024 23:59:59', with an optional AM/PM
//    mark; two-digit years follow SQL Server's cutoff (00-49 are 2000-2049, 50-99 1950-1999);
//  - ISO: '2024-12-31', '2024-12-31T10:30:00', '2024-12-31 10:30', '2024-12-31 10:30:00'.
// Only valid dates and times are read.
class DateLiteral
{
public:
    // The stored form, or a null QString when the content is not a date. A content that is in
    // the stored form already comes back equal to itself.
    // In a date context the unseparated form 'yyyymmdd' (with an optional time) is read too.
    static QString storedForm(QStringView content, bool dateContext = false);
};

} // namespace ado::rewrite
