#include "errors/runtimeerror.h"

#include "platform/ado/exception.h"

namespace runtimeerror {

QString description(int number)
{
    switch (number) {
    case InvalidArgument:
        return QStringLiteral("Llamada a procedimiento o argumento no válido");
    case Overflow:
        return QStringLiteral("Desbordamiento");
    case OutOfMemory:
        return QStringLiteral("Memoria insuficiente");
    case SubscriptOutOfRange:
        return QStringLiteral("El subíndice está fuera del intervalo");
    case TypeMismatch:
        return QStringLiteral("No coinciden los tipos");
    case OutOfStackSpace:
        return QStringLiteral("Espacio de pila insuficiente");
    case PathFileAccess:
        return QStringLiteral("Error de acceso a la ruta o el archivo");
    case ObjectNotSet:
        return QStringLiteral("Variable de tipo Object o la variable de bloque With no está "
                              "establecida");
    case InvalidUseOfNull:
        return QStringLiteral("Uso no válido de Null");
    case ObjectRequired:
        return QStringLiteral("Se requiere un objeto");
    case DuplicateKey:
        return QStringLiteral("Esta clave ya está asociada con un elemento de esta colección");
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
