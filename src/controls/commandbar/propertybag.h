#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

// The named values a host window keeps with its design for one control: handed to the control
// when the window is loaded and filled by it when the design is saved. Names are matched
// without regard to letter case; the first spelling written is kept.
class PropertyBag
{
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<QPair<QString, QVariant>> values);

    // The stored value, or `defaultValue` when the name is missing.
    QVariant read(const QString &name, const QVariant &defaultValue = QVariant()) const;
    // Stores the value, unless it equals `defaultValue`: then the name is left out (removed).
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue);
    // Stores the value whatever it is.
    void write(const QString &name, const QVariant &value);

    bool contains(const QString &name) const;
    QStringList names() const;
    int size() const { return int(m_values.size()); }
    void clear() { m_values.clear(); }

private:
    qsizetype indexOf(const QString &name) const;

    QList<QPair<QString, QVariant>> m_values;
};
