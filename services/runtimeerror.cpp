#include "services/runtimeerror.h"

#include "platform/ado/exception.h"

#include <QString>

namespace runtimeerror {

void raise(int number)
{
    QString description;
    switch (number) {
    case InvalidArgument:
        description = QStringLiteral("Llamada a procedimiento o argumento no válido");
        break;
    case SubscriptOutOfRange:
        description = QStringLiteral("El subíndice está fuera del intervalo");
        break;
    case TypeMismatch:
        description = QStringLiteral("No coinciden los tipos");
        break;
    case PathFileAccess:
        description = QStringLiteral("Error de acceso a la ruta o el archivo");
        break;
    default:
        description = QStringLiteral("Error definido por la aplicación o el objeto");
        break;
    }
    throw ado::Exception(number, description);
}

} // namespace runtimeerror
