/*
 * Gives one ODBC handle a single owner: a move passes the handle on and leaves the source null, so
 * it is freed once.
 */
#include "platform/ado/odbc/odbchandle.h"

#include <utility>

namespace ado::odbc {

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE handle)
    : m_type(type)
    , m_handle(handle)
{}

OdbcHandle::~OdbcHandle()
{
    reset();
}

OdbcHandle::OdbcHandle(OdbcHandle &&other) noexcept
    : m_type(other.m_type)
    , m_handle(std::exchange(other.m_handle, nullptr))
{}

OdbcHandle &OdbcHandle::operator=(OdbcHandle &&other) noexcept
{
    // Assigning to itself has to be skipped, because reset would free the very handle about to be
    // taken over.
    if (this != &other) {
        reset();
        m_type = other.m_type;
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

OdbcHandle OdbcHandle::allocate(SQLSMALLINT type, SQLHANDLE parent)
{
    SQLHANDLE handle = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle)))
        return OdbcHandle();
    return OdbcHandle(type, handle);
}

void OdbcHandle::reset()
{
    if (m_handle != SQL_NULL_HANDLE)
        SQLFreeHandle(m_type, m_handle);
    // Cleared after freeing, so a second reset or the destructor finds nothing left to free.
    m_handle = SQL_NULL_HANDLE;
}

} // namespace ado::odbc
