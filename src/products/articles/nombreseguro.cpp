#include "products/articles/nombreseguro.h"

QString nombreSeguro(const QString &nombre)
{
    QString n;
    for (QChar c : nombre)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.') || c == QLatin1Char(' '))
            n += c;
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    return n.trimmed();
}
