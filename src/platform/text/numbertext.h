#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Numbers written with a point before the decimals, as the family's files, INI values and SQL
// texts hold them, whatever the regional settings say.
namespace text {

// The number a text starts with, as the language's Val reads it: leading blanks and tabs
// skipped, "." the decimal point, reading stops at the first character that cannot continue the
// number; 0 when the text does not start with one ("12abc" 12, "abc" 0).
double leadingNumber(const QString &text);

// A number as SQL text: a point as decimal separator, no grouping ("12.5", "-7").
QString plainNumber(double value);

// The nearest 16-bit integer, halves to the even one; nothing when it does not fit.
std::optional<qint16> toInt16(double value);

} // namespace text
