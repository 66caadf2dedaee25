#include "products/articles/guardadoarticulo.h"

#include "database/db_dll.h"
#include "platform/ui/dialogs.h"
#include "settings/config.h"

QString guardado::clasePrecio(const char *clave, bool *valida)
{
    const QString c = Cfg(QLatin1String(clave), QString(), QStringLiteral("DATOS")).trimmed();
    if (c.isEmpty())
        return QStringLiteral("1");
    for (QChar ch : c) {
        if (!ch.isDigit() || ch.unicode() > 127) {
            ui::msgBox(QStringLiteral("La clase de precio configurada en ") + QLatin1String(clave)
                           + QStringLiteral(" no es valida: ") + c,
                       ui::Critical, QStringLiteral("Aviso al operador..."));
            *valida = false;
            return QString();
        }
    }
    return c;
}

void guardado::agregaClasificacion(QStringList &sentencias, const QString &tabla,
                                   const QString &columna, const QString &codigo,
                                   const QString &descripcion, bool renombra)
{
    if (codigo.trimmed().isEmpty())
        return;
    const QString c = DB_Dll::textLiteral(codigo);
    const QString d = DB_Dll::textLiteral(descripcion);
    sentencias << QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columna
                      + QStringLiteral(", descripcion) SELECT ") + c + QStringLiteral(", ") + d
                      + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + tabla
                      + QStringLiteral(" WHERE ") + columna + QStringLiteral(" = ") + c
                      + QLatin1Char(')');
    if (renombra && !descripcion.trimmed().isEmpty())
        sentencias << QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET descripcion = ")
                          + d + QStringLiteral(" WHERE ") + columna + QStringLiteral(" = ") + c
                          + QStringLiteral(" AND (descripcion IS NULL OR descripcion <> ") + d
                          + QLatin1Char(')');
}

QString guardado::numero(const QString &texto)
{
    return DB_Dll::SQLValue(texto.trimmed(), QStringLiteral("@"));
}

QString guardado::codigoPesable(const QString &id, int digitos)
{
    const QString t = id.trimmed();
    return t.size() >= digitos ? t : QString(digitos - t.size(), QLatin1Char('0')) + t;
}
