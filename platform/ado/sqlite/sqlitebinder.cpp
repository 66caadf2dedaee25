#include "platform/ado/sqlite/sqlitebinder.h"

#include "platform/ado/sqlite/sqlitevalues.h"

#include <QStringEncoder>

#include <sqlite3.h>

#include <climits>
#include <cstring>

namespace ado::sqlite {

namespace {

// The text a QString variant holds, without a copy.
const QString &heldText(const QVariant &value)
{
    return *static_cast<const QString *>(value.constData());
}

} // namespace

void Binder::bind(sqlite3_stmt *stmt)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count == 0)
        return;
    encodeTexts();
    if (!m_names.isEmpty()) {
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            const QByteArray name = m_names.at(i).trimmed().toUtf8();
            const int index = sqlite3_bind_parameter_index(stmt, name.constData());
            if (index > 0)
                bindOne(stmt, index, i);
        }
        return;
    }
    for (int index = 1; index <= count; ++index)
        bindOne(stmt, index, m_next < m_values.size() ? m_next++ : -1);
}

void Binder::encodeTexts()
{
    if (m_encoded)
        return;
    m_encoded = true;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype room = 0;
    for (const QVariant &value : std::as_const(m_values)) {
        if (value.typeId() == QMetaType::QString)
            room += encoder.requiredSpace(heldText(value).size()) + 1;
    }
    // One buffer, never grown past this: the bound texts point into it.
    m_utf8.resize(room);
    char *out = m_utf8.data();
    m_texts.resize(m_values.size());
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const QVariant &value = m_values.at(i);
        if (value.typeId() != QMetaType::QString || heldText(value).isNull())
            continue;
        char *start = out;
        out = encoder.appendToBuffer(out, heldText(value));
        m_texts[i] = Text{start - m_utf8.constData(), out - start};
        *out++ = '\0';
    }
}

void Binder::bindOne(sqlite3_stmt *stmt, int index, qsizetype value)
{
    if (value < 0) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const Text text = m_texts.at(value);
    if (text.size < 0) {
        // The usual numbers and flags read straight from the variant, without its conversions.
        const QVariant &v = m_values.at(value);
        const void *held = v.constData();
        if (v.isNull())
            bindValue(stmt, index, v);
        else if (v.typeId() == QMetaType::Int)
            sqlite3_bind_int64(stmt, index, *static_cast<const int *>(held));
        else if (v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong *>(held));
        else if (v.typeId() == QMetaType::Bool)
            sqlite3_bind_int(stmt, index, *static_cast<const bool *>(held) ? 1 : 0);
        else
            bindValue(stmt, index, v);
        return;
    }
    // Bound by its terminator where it holds no NUL character: SQLite then knows the text
    // ends in one and need not copy it whenever a function (the length check of every
    // INSERT) reads it.
    const char *utf8 = m_utf8.constData() + text.start;
    if (text.size <= INT_MAX && qsizetype(std::strlen(utf8)) == text.size)
        sqlite3_bind_text(stmt, index, utf8, -1, SQLITE_STATIC);
    else
        sqlite3_bind_text64(stmt, index, utf8, sqlite3_uint64(text.size), SQLITE_STATIC,
                            SQLITE_UTF8);
}

} // namespace ado::sqlite
