#include "ftp/modftp.h"

#include <QTimeZone>

#include <cmath>

namespace {
constexpr qint64 MsFrom1601To1970 = 11644473600000LL;
constexpr double MsPerDay = 86400000.0;
constexpr double DaysFrom1601To1899 = 109205.0;
} // namespace

double FileTimeAFecha(quint64 fileTime)
{
    const qint64 utcMs = qint64(fileTime / 10000) - MsFrom1601To1970;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC);
    const qint64 offsetMs = qint64(utc.toLocalTime().offsetFromUtc()) * 1000;
    const double localMs = double(fileTime) / 10000.0 + double(offsetMs);
    return localMs / MsPerDay - DaysFrom1601To1899;
}

quint64 fileTimeDe(const QDateTime &momento)
{
    return quint64(momento.toMSecsSinceEpoch() + MsFrom1601To1970) * 10000;
}

QDateTime fechaDeNumero(double fecha)
{
    const QDateTime origen(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    const qint64 dias = qint64(std::floor(fecha));
    const qint64 ms = qint64(std::llround((fecha - double(dias)) * MsPerDay));
    return QDateTime(origen.date().addDays(dias), QTime(0, 0), Qt::LocalTime)
        .addMSecs(ms);
}
