#include "forms/latebound.h"

#include "forms/standardmembers.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

#include <array>

namespace latebound {

namespace {

bool sameName(const char *declared, const QString &name)
{
    return QString::fromLatin1(declared).compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<QMetaProperty> declaredProperty(const QObject *control, const QString &name)
{
    const QMetaObject *meta = control->metaObject();
    for (int i = meta->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty property = meta->property(i);
        if (sameName(property.name(), name))
            return property;
    }
    return std::nullopt;
}

QByteArray dynamicProperty(const QObject *control, const QString &name)
{
    for (const QByteArray &dynamic : control->dynamicPropertyNames()) {
        if (sameName(dynamic.constData(), name))
            return dynamic;
    }
    return QByteArray();
}

constexpr int MaxArguments = 10;

std::optional<QVariant> invoke(QObject *control, const QMetaMethod &method,
                               const QVariantList &arguments)
{
    std::array<QVariant, MaxArguments> converted;
    // QGenericArgument keeps only a pointer to its type name; the names must outlive invoke().
    std::array<QByteArray, MaxArguments> typeNames;
    std::array<QGenericArgument, MaxArguments> passed;
    for (int i = 0; i < arguments.size(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        converted[i] = arguments.at(i);
        if (converted[i].metaType() != type && !converted[i].convert(type))
            return std::nullopt;
        typeNames[i] = method.parameterTypeName(i);
        passed[i] = QGenericArgument(typeNames[i].constData(), converted[i].constData());
    }
    const QMetaType returnType = method.returnMetaType();
    const bool returns = returnType.isValid() && returnType.id() != QMetaType::Void;
    QVariant result = returns ? QVariant(returnType) : QVariant();
    const QGenericReturnArgument answer = returns
        ? QGenericReturnArgument(method.typeName(), result.data())
        : QGenericReturnArgument();
    if (!method.invoke(control, Qt::DirectConnection, answer, passed[0], passed[1], passed[2],
                       passed[3], passed[4], passed[5], passed[6], passed[7], passed[8],
                       passed[9]))
        return std::nullopt;
    return result;
}

} // namespace

std::optional<QVariant> get(QObject *control, const QString &name)
{
    if (!control)
        return std::nullopt;
    if (const auto property = declaredProperty(control, name); property && property->isReadable())
        return property->read(control);
    if (const standardmembers::Member *member = standardmembers::find(control, name))
        return member->get(control);
    const QByteArray dynamic = dynamicProperty(control, name);
    if (!dynamic.isEmpty())
        return control->property(dynamic.constData());
    return std::nullopt;
}

bool set(QObject *control, const QString &name, const QVariant &value)
{
    if (!control)
        return false;
    if (const auto property = declaredProperty(control, name))
        return property->isWritable() && property->write(control, value);
    if (const standardmembers::Member *member = standardmembers::find(control, name))
        return member->set(control, value);
    const QByteArray dynamic = dynamicProperty(control, name);
    if (dynamic.isEmpty())
        return false;
    control->setProperty(dynamic.constData(), value);
    return true;
}

std::optional<QVariant> call(QObject *control, const QString &method,
                             const QVariantList &arguments)
{
    if (!control || arguments.size() > MaxArguments)
        return std::nullopt;
    const QMetaObject *meta = control->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod candidate = meta->method(i);
        if (candidate.methodType() != QMetaMethod::Method
            && candidate.methodType() != QMetaMethod::Slot)
            continue;
        if (candidate.parameterCount() != arguments.size()
            || !sameName(candidate.name().constData(), method))
            continue;
        return invoke(control, candidate, arguments);
    }
    return std::nullopt;
}

} // namespace latebound
