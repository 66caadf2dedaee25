// The named item properties (NuevoEnabled, GrabarVisible ...) and the checkable and checked
// states of the items IMPRESORA and COMPARTIR.
#include "controls/commandbar/utilkep.h"

#include "controls/commandbar/variantbool.h"

// Looks the item up by key. All four named accessors call EnsureDefaultItems first, so a property
// used early does not depend on the items having been loaded.
QVariant UtilKep::NamedItemEnabled(const QString &key)
{
    EnsureDefaultItems();
    return QVariant(ItemEnabled(key));
}

QVariant UtilKep::NamedItemVisible(const QString &key)
{
    EnsureDefaultItems();
    return QVariant(ItemVisible(key));
}

// One setter serves many properties: key picks the item, name is the property announced. The
// notice goes out even if the value is the same as before.
void UtilKep::SetNamedItemEnabled(const QString &key, const QVariant &zValue, const QString &name)
{
    EnsureDefaultItems();
    SetItemEnabled(key, commandbar::toBoolean(zValue));
    notify(name);
}

void UtilKep::SetNamedItemVisible(const QString &key, const QVariant &zValue, const QString &name)
{
    EnsureDefaultItems();
    SetItemVisible(key, commandbar::toBoolean(zValue));
    notify(name);
}

// IMPRESORA and COMPARTIR keep their checkable and checked states at bar level.
void UtilKep::setBarCheckable(bool &checkable, bool &checked, bool value, const QString &name)
{
    checkable = value;
    // Turning checkable off drops the check too, so turning it on again starts unchecked.
    if (!value)
        checked = false;
    LayoutItems();
    notify(name);
}

void UtilKep::setBarChecked(bool checkable, bool &checked, bool value, const QString &name)
{
    // The assignment is dropped without layout or notice, so checkable has to be set before
    // checked.
    if (!checkable)
        return;
    checked = value;
    LayoutItems();
    notify(name);
}

void UtilKep::setImpresoraCheckable(bool zValue)
{
    setBarCheckable(m_impresoraCheckable, m_impresoraChecked, zValue,
                    QStringLiteral("ImpresoraCheckable"));
}

void UtilKep::setImpresoraChecked(bool zValue)
{
    setBarChecked(m_impresoraCheckable, m_impresoraChecked, zValue,
                  QStringLiteral("ImpresoraChecked"));
}

void UtilKep::setCompartirCheckable(bool zValue)
{
    // The fields are passed by reference, which lets both items share one routine.
    setBarCheckable(m_compartirCheckable, m_compartirChecked, zValue,
                    QStringLiteral("CompartirCheckable"));
}

void UtilKep::setCompartirChecked(bool zValue)
{
    setBarChecked(m_compartirCheckable, m_compartirChecked, zValue,
                  QStringLiteral("CompartirChecked"));
}
