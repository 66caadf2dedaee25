#include "dataupdates/sqlbuilders.h"

#include "settings/globals.h"
#include "errors/runtimeerror.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

QList<CampoValor> gCamposSQL;
QStringList gScriptSQL;

namespace {

void requireDimensioned(qsizetype size)
{
    if (size == 0)
        runtimeerror::raise(runtimeerror::SubscriptOutOfRange);
}

QString joined(const QList<CampoValor> &campos, QString CampoValor::*part)
{
    QStringList items;
    items.reserve(campos.size());
    for (const CampoValor &campo : campos)
        items.append(campo.*part);
    return items.join(u',');
}

} // namespace

void AgregaCampoSQL(const QString &campo, QString &valor, const QString &tipo, bool reinicia)
{
    if (reinicia) {
        gCamposSQL = QList<CampoValor>(1);
    } else {
        requireDimensioned(gCamposSQL.size());
        gCamposSQL.append(CampoValor());
    }
    // A value without apostrophes can never close its literal early.
    valor.remove(u'\'');
    CampoValor &last = gCamposSQL.last();
    last.Campo = campo;
    last.Valor = valor.toUpper() == QLatin1String("NULL") ? QStringLiteral("Null")
                                                          : DB_Dll::SQLValue(valor, tipo);
}

void AgregaCampoSQL(const QString &campo, const QString &valor, const QString &tipo,
                    bool reinicia)
{
    QString copy = valor;
    AgregaCampoSQL(campo, copy, tipo, reinicia);
}

void ArmaSentenciaSQL(QList<CampoValor> &campos, QStringList &sentencias, const QString &tabla,
                      bool actualiza, QString &condicion, bool mantiene)
{
    requireDimensioned(campos.size());
    QString sentencia;
    if (actualiza) {
        QStringList asignaciones;
        for (const CampoValor &campo : std::as_const(campos))
            asignaciones.append(campo.Campo + QStringLiteral(" = ") + campo.Valor);
        if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            condicion = QStringLiteral(" WHERE ") + condicion;
        sentencia = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ")
            + asignaciones.join(u',') + u' ' + condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (")
            + joined(campos, &CampoValor::Campo) + QStringLiteral(") VALUES (")
            + joined(campos, &CampoValor::Valor) + u')';
    }
    requireDimensioned(sentencias.size());
    sentencias.append(sentencia);
    sentencias.append(QString());
    if (!mantiene)
        campos = QList<CampoValor>(1);
}

void ArmaSentenciaSQL(QList<CampoValor> &campos, QStringList &sentencias, const QString &tabla,
                      bool actualiza, const QString &condicion, bool mantiene)
{
    QString copy = condicion;
    ArmaSentenciaSQL(campos, sentencias, tabla, actualiza, copy, mantiene);
}

void AgregaValoresSQL(QString &sentencia, QList<CampoValor> &campos, bool borra)
{
    requireDimensioned(campos.size());
    sentencia += u'(' + joined(campos, &CampoValor::Campo) + QStringLiteral(") VALUES (")
        + joined(campos, &CampoValor::Valor) + u')';
    if (borra)
        campos.clear();
}

QString AdaptaSQL(const QString &sql)
{
    if (!gDB_Dll().gConnString().contains(QLatin1String("oracle"), Qt::CaseInsensitive))
        return sql;
    if (gUtil().CuentaPalabras(sql) < 2)
        return sql.toUpper() == QLatin1String("LEN") ? QStringLiteral("LENGTH") : sql;
    if (!sql.contains(QLatin1String("top "), Qt::CaseInsensitive))
        return sql;
    const qsizetype top = sql.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
    const QString rest = sql.mid(top + 3);
    const qsizetype star = rest.indexOf(u'*');
    if (star < 0)
        runtimeerror::raise(runtimeerror::InvalidArgument);
    return sql.left(top) + QStringLiteral(" * ") + rest.mid(star + 1)
        + QStringLiteral(" WHERE ROWNUM <= ") + rest.left(star);
}
