/*
 * Keeps named values in a list in the order they were first written, at most one per name. Reads,
 * writes and removals find their entry through indexOf, which settles the case-blind matching in
 * one place. The write with a default either removes the entry or hands over to the plain write,
 * so a stored bag holds just what differs from the defaults it was given.
 */
#include "controls/commandbar/propertybag.h"

namespace {
// Bool is deliberately absent from the list: false does not equal a default of 0 and is therefore
// stored.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A float 520 equals an integer 520: the defaults are given in whatever type is handy.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Comparing as double can make 64-bit integers beyond 2^53 look equal when they differ
    // slightly.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    // Requiring the same type stops QVariant from converting, so the text "5" is not taken for the
    // number 5.
    return a.typeId() == b.typeId() && a == b;
}
} // namespace

PropertyBag::PropertyBag(std::initializer_list<QPair<QString, QVariant>> values)
{
    // Going through write() merges repeated names: the last value wins, in the place of the first.
    for (const auto &value : values)
        write(value.first, value.second);
}

QVariant PropertyBag::read(const QString &name, const QVariant &defaultValue) const
{
    const qsizetype index = indexOf(name);
    return index < 0 ? defaultValue : m_values.at(index).second;
}

void PropertyBag::write(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    // Removing the entry matters when an earlier value was stored; otherwise read() would return
    // that old value instead of the default.
    if (sameValue(value, defaultValue)) {
        const qsizetype index = indexOf(name);
        if (index >= 0)
            m_values.removeAt(index);
        return;
    }
    write(name, value);
}

void PropertyBag::write(const QString &name, const QVariant &value)
{
    const qsizetype index = indexOf(name);
    if (index < 0)
        m_values.append({name, value});
    else
        m_values[index].second = value;
}

bool PropertyBag::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

QStringList PropertyBag::names() const
{
    QStringList result;
    for (const auto &value : m_values)
        result.append(value.first);
    return result;
}

// A linear search, with -1 for a name that is not there.
qsizetype PropertyBag::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (m_values.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
