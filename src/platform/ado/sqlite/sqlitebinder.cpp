#include "platform/ado/sqlite/sqlitebinder.h"

#include "platform/ado/rowstore.h"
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

Binder::Binder(const RowStore &rows, qsizetype row, const QVector<int> &fields)
{
    // Texts the store holds as UTF-8 are bound where they lie, numbers and flags as they are
    // held; only anything else is made a variant.
    m_bound.resize(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        Bound &bound = m_bound[i];
        if (const std::optional<QByteArrayView> utf8 = rows.utf8(row, fields.at(i))) {
            bound = Bound{Bound::Text, utf8->data(), utf8->size()};
        } else if (const std::optional<qint64> number = rows.integer(row, fields.at(i))) {
            bound = Bound{Bound::Integer, nullptr, *number};
        } else {
            bound.number = m_rowValues.size();
            m_rowValues.append(rows.value(row, fields.at(i)));
        }
    }
    m_values = std::span<const QVariant>(m_rowValues.constData(), size_t(m_rowValues.size()));
}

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
        bindOne(stmt, index, m_next < m_bound.size() ? m_next++ : -1);
}

void Binder::encodeTexts()
{
    if (m_encoded)
        return;
    m_encoded = true;
    if (m_bound.isEmpty()) {
        m_bound.resize(qsizetype(m_values.size()));
        for (qsizetype i = 0; i < m_bound.size(); ++i)
            m_bound[i].number = i;
    }
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype room = 0;
    for (const QVariant &value : m_values) {
        if (value.typeId() == QMetaType::QString)
            room += encoder.requiredSpace(heldText(value).size()) + 1;
    }
    if (room == 0)
        return;
    // One buffer, never grown past this: the bound texts point into it.
    m_utf8.resize(room);
    char *out = m_utf8.data();
    for (Bound &bound : m_bound) {
        if (bound.kind != Bound::Variant)
            continue;
        const QVariant &value = m_values[size_t(bound.number)];
        if (value.typeId() != QMetaType::QString || heldText(value).isNull())
            continue;
        char *start = out;
        out = encoder.appendToBuffer(out, heldText(value));
        bound = Bound{Bound::Text, start, out - start};
        *out++ = '\0';
    }
}

void Binder::bindOne(sqlite3_stmt *stmt, int index, qsizetype value)
{
    if (value < 0) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const Bound &bound = m_bound[value];
    if (bound.kind == Bound::Integer) {
        sqlite3_bind_int64(stmt, index, bound.number);
        return;
    }
    if (bound.kind == Bound::Variant) {
        // The usual numbers and flags read straight from the variant, without its conversions.
        const QVariant &v = m_values[size_t(bound.number)];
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
    if (bound.number <= INT_MAX && qint64(std::strlen(bound.text)) == bound.number)
        sqlite3_bind_text(stmt, index, bound.text, -1, SQLITE_STATIC);
    else
        sqlite3_bind_text64(stmt, index, bound.text, sqlite3_uint64(bound.number),
                            SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace ado::sqlite
