#pragma once

#include <QString>

// The number a text starts with, as VB's Val reads it: leading blanks skipped, "." the decimal
// point, reading stops at the first character that cannot continue the number; 0 when the text
// does not start with a number ("12abc" 12, "abc" 0).
double leadingNumber(const QString &text);

// A number as SQL text: a point as decimal separator, no grouping ("12.5", "-7").
QString plainNumber(double value);
