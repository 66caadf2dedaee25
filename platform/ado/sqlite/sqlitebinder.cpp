#include "platform/ado/sqlite/sqlitebinder.h"

#include "platform/ado/sqlite/sqlitevalues.h"

#include <sqlite3.h>

namespace ado::sqlite {

void Binder::bind(sqlite3_stmt *stmt)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count == 0)
        return;
    if (!m_names.isEmpty()) {
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            const QByteArray name = m_names.at(i).trimmed().toUtf8();
            const int index = sqlite3_bind_parameter_index(stmt, name.constData());
            if (index > 0)
                bindValue(stmt, index, m_values.value(i));
        }
        return;
    }
    for (int index = 1; index <= count; ++index)
        bindValue(stmt, index, m_next < m_values.size() ? m_values.at(m_next++) : QVariant());
}

} // namespace ado::sqlite
