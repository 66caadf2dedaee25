#include "signon/parametrossesion.h"

#include "errors/blanks.h"

QString buildSessionParameters(const SessionParameters &values)
{
    return QStringLiteral(" ; @server=") + values.server
        + QStringLiteral("; @dbname=") + values.dbName
        + QStringLiteral("; @usuario=") + values.usuario
        + QStringLiteral("; @Password=") + values.encodedPassword
        + QStringLiteral("; @ParametroAdicional=") + values.parametroAdicional
        + QStringLiteral("; vorn@ ; @UsuarioLogeado = ") + values.usuarioLogeado
        + QStringLiteral("; @Caja=") + values.caja
        + QStringLiteral(";");
}

QString buildIniSessionParameters(const QString &server, const QString &dbName,
                                  const QString &usuario, const QString &encodedPassword)
{
    return QStringLiteral("@server=") + server
        + QStringLiteral("; @dbname= ") + dbName
        + QStringLiteral("; @usuario= ") + usuario
        + QStringLiteral("; @Password= ") + encodedPassword
        + QStringLiteral("; @ParametroAdicional=; @Caja=1;vorn@");
}

bool readSessionParameter(const QString &parameters, const QString &key, QString &value)
{
    const qsizetype start = parameters.indexOf(key, 0, Qt::CaseInsensitive);
    if (key.isEmpty() || start < 0)
        return false;
    // The last field may lack its ";": its value then runs to the end of the string.
    qsizetype end = parameters.indexOf(u';', start);
    if (end < 0)
        end = parameters.size();
    const qsizetype valueStart = start + key.size();
    value = trimBlanks(parameters.mid(valueStart, end - valueStart).remove(u'='));
    return true;
}
