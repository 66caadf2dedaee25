#pragma once

#include "platform/text/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;

// How values travel between Qt and the SQLite file: dates as ISO text, seconds precision.
namespace ado::sqlite {

// The moment as DATETIME keeps it, to three-hundredths of a second.
QDateTime toDateTimeTicks(const QDateTime &exact);
// "YYYY-MM-DD HH:MM:SS", the one form dates are stored in.
QString isoText(const QDateTime &value);
QString isoText(const QDate &value);

// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (also with 'T'). False for anything else.
bool parseIsoDateTime(QStringView text, QDateTime *out);
// Exactly the stored form (optionally with milliseconds): such texts read back as dates.
bool isStoredDateTime(QStringView text);

// A stored number as an amount: its shortest decimal text rounded to four places, a half going
// to the even neighbour. False for values that are no amount (infinite, out of range).
bool amountOf(double value, text::Currency *out);
bool amountOf(qint64 value, text::Currency *out);

// Binds a Qt value to parameter `index` (1-based); Null and Empty bind NULL. An amount binds as
// a double when that holds it exactly (15 significant digits), so that SQL compares and sums
// it; otherwise as its text in a BLOB (a text would become the nearest double in a column).
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);

// The text of an SQL value as UTF-16, without copying when possible.
QStringView textOf(sqlite3_value *value);
// An SQL value as a Qt one: integers, doubles, texts, blobs; NULL is an invalid QVariant.
QVariant variantOf(sqlite3_value *value);

} // namespace ado::sqlite
