#include "platform/ado/exception.h"

namespace ado {

Exception::Exception(Error error)
    : m_error(std::move(error))
    , m_what(m_error.description.toUtf8())
{}

Exception::Exception(qint32 number, const QString &description, const QString &source)
    : Exception(Error{number, description, source, QString(), 0})
{}

} // namespace ado
