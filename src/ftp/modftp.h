#pragma once

#include <QDateTime>
#include <QtGlobal>

// A Windows file time (100-nanosecond units since 1 January 1601, UTC) as a date number in
// local time: whole days since 30 December 1899, the fraction the time of day.
double FileTimeAFecha(quint64 fileTime);

// The file time of a moment.
quint64 fileTimeDe(const QDateTime &momento);

// A date number as a local date and time (to the millisecond).
QDateTime fechaDeNumero(double fecha);
