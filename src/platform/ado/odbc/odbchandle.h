#pragma once

#include <sql.h>

namespace ado::odbc {

// Owns one ODBC handle (environment, connection or statement) and frees it when it goes.
class OdbcHandle
{
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE handle);
    ~OdbcHandle();
    OdbcHandle(OdbcHandle &&other) noexcept;
    OdbcHandle &operator=(OdbcHandle &&other) noexcept;
    OdbcHandle(const OdbcHandle &) = delete;
    OdbcHandle &operator=(const OdbcHandle &) = delete;

    // A new handle under `parent` (SQL_NULL_HANDLE for an environment); null when it fails.
    static OdbcHandle allocate(SQLSMALLINT type, SQLHANDLE parent);

    SQLHANDLE get() const { return m_handle; }
    SQLSMALLINT type() const { return m_type; }
    bool isNull() const { return m_handle == SQL_NULL_HANDLE; }
    void reset();

private:
    SQLSMALLINT m_type = 0;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

} // namespace ado::odbc
