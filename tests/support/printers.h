#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <ostream>

// Readable Qt values in GoogleTest's failure messages. Include it in a test that compares them.
inline void PrintTo(const QString &value, std::ostream *out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QStringList &value, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < value.size(); ++i)
        *out << (i ? ", \"" : "\"") << value.at(i).toStdString() << '"';
    *out << '}';
}

inline void PrintTo(const QDate &value, std::ostream *out)
{
    *out << (value.isValid() ? value.toString(Qt::ISODate).toStdString() : "(invalid date)");
}

inline void PrintTo(const QDateTime &value, std::ostream *out)
{
    *out << (value.isValid() ? value.toString(Qt::ISODate).toStdString() : "(invalid date-time)");
}

inline void PrintTo(const QUrl &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << value.typeName() << '(' << value.toString().toStdString() << ')';
}
