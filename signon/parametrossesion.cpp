#include "signon/parametrossesion.h"

#include "errors/blanks.h"
#include "errors/runtimeerror.h"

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
    const qsizetype end = parameters.indexOf(u';', start);
    const qsizetype valueStart = start + key.size();
    const auto clean = [](const QString &raw) {
        return trimBlanks(QString(raw).remove(u'='));
    };
    if (end >= 0) {
        value = clean(parameters.mid(valueStart, end - valueStart));
        return true;
    }
    // The family's reader takes a fixed length for this key when its ";" is missing.
    if (key.compare(QLatin1String("@ParametroAdicional"), Qt::CaseInsensitive) == 0) {
        value = clean(parameters.mid(valueStart, 19));
        return true;
    }
    value = clean(value);
    runtimeerror::raise(runtimeerror::InvalidArgument);
}
