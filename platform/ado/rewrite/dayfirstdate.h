#pragma once

#include <QString>
#include <QStringView>

namespace ado::rewrite {

// Reads the content of a text literal as SQL Server reads a day-first date ('31/12/2024',
// '17/12/24 10:30', '01/12/2024 23:59:59', with an optional AM/PM mark) and writes it as the
// ISO text the SQLite database stores: 'YYYY-MM-DD HH:MM:SS', midnight when no time is given.
// Two-digit years follow SQL Server's cutoff: 00-49 are 2000-2049, 50-99 are 1950-1999.
class DayFirstDate
{
public:
    // The ISO text, or a null QString when the content is not such a date.
    static QString toIso(QStringView content);
};

} // namespace ado::rewrite
