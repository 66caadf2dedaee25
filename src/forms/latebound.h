#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QObject;

// Members of a control reached by name at run time, as the family's shared routines reach
// them. A name is looked up without regard to letter case among the control's declared Qt
// properties and invokable methods, then among the family's members of Qt's standard controls
// (standardmembers.h), then among its dynamic properties. A member the control lacks is
// reported, never raised: the callers pass it over.
namespace latebound {

// The property's value; nullopt when the control lacks it.
std::optional<QVariant> get(QObject *control, const QString &name);
// False when the control lacks the property or refuses the value.
bool set(QObject *control, const QString &name, const QVariant &value);
// Calls the method with the arguments converted to its parameter types and gives its result
// (an invalid QVariant for a method without one); nullopt when the control has no such method
// taking that many arguments, or an argument does not convert. An indexed property of the
// family is a pair of methods of its name: Name(index) reads, Name(index, value) writes.
std::optional<QVariant> call(QObject *control, const QString &method,
                             const QVariantList &arguments = {});

} // namespace latebound
