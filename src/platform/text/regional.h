#pragma once

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace text {

// The regional settings the program formats and reads numbers and dates with: Spanish
// (Argentina), whatever the machine's locale says. Decimal comma, "." grouping in threes,
// day/month/year dates with "/", 24-hour times.
class Regional
{
public:
    QChar decimalSeparator() const { return u','; }
    QChar groupSeparator() const { return u'.'; }
    QChar dateSeparator() const { return u'/'; }
    // Decimals of the local currency.
    int currencyDigits() const { return 2; }

    // `decimals` < 0: as many as the value needs (a double to 15 significant digits) and no
    // trailing zeros. Otherwise exactly that many, a half going to the even neighbour.
    QString formatNumber(double value, int decimals, bool grouping) const;
    QString formatNumber(Currency value, int decimals, bool grouping) const;
    // "-1.234,5678" or "-1234,5678"; grouping, when present, in threes. *ok false (and 0) for
    // anything else, a point form such as "1.5" included.
    double parseNumber(const QString &text, bool *ok = nullptr) const;
    // As parseNumber; more than four decimals are rounded.
    Currency parseCurrency(const QString &text, bool *ok = nullptr) const;

    // "31/12/2024" and "31/12/2024 23:59:58".
    QString formatDate(QDate date) const;
    QString formatDateTime(const QDateTime &dateTime) const;
    // Day first: "31/12/2024", "1/2/24" (two-digit years 30-99 are 19xx, 00-29 20xx), "-" or
    // "." also accepted between the parts; and ISO "2024-12-31". An invalid QDate otherwise.
    QDate parseDate(const QString &text) const;
    // A date as parseDate reads it, optionally followed by "H:mm" or "H:mm:ss"; midnight when
    // the time is missing. An invalid QDateTime otherwise.
    QDateTime parseDateTime(const QString &text) const;
};

// The program's one regional settings object.
const Regional &regional();

} // namespace text
