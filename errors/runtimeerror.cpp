/*
 * Turns a run-time error number into its Spanish description and throws the two together as an
 * ado::Exception, so callers catch these errors the same way as database ones.
 */
#include "errors/runtimeerror.h"

#include "platform/ado/exception.h"

namespace runtimeerror {

QString description(int number)
{
    switch (number) {
    case InvalidArgument:
        return QStringLiteral("Llamada a procedimiento o argumento no válido");
    case SubscriptOutOfRange:
        return QStringLiteral("El subíndice está fuera del intervalo");
    case TypeMismatch:
        return QStringLiteral("No coinciden los tipos");
    case PathFileAccess:
        return QStringLiteral("Error de acceso a la ruta o el archivo");
    // An unlisted number gets this generic text, yet raise still throws it under its own number.
    default:
        return QStringLiteral("Error definido por la aplicación o el objeto");
    }
}

void raise(int number, const QString &detail)
{
    QString text = description(number);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    throw ado::Exception(number, text);
}

} // namespace runtimeerror
