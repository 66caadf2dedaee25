#pragma once

#include "platform/ado/types.h"

#include <QByteArray>

#include <exception>

namespace ado {

// What every failing operation of the layer throws (the caller's Err object).
class Exception : public std::exception
{
public:
    explicit Exception(Error error);
    Exception(qint32 number, const QString &description, const QString &source = QString());

    const Error &error() const { return m_error; }
    qint32 number() const { return m_error.number; }
    QString description() const { return m_error.description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    Error m_error;
    QByteArray m_what;
};

} // namespace ado
