#include "replication/establagrupo.h"

#include "replication/clavestabla.h"
#include "settings/config.h"
#include "settings/globals.h"

bool EsTablaGrupo(const QString &tabla)
{
    QString lista;
    const QString deshabilitado = Cfg(QStringLiteral("GRP_Deshabilitado"));
    Cfg(QStringLiteral("GRP_Tablas"), lista);
    if (deshabilitado != u"0")
        return false;

    const QString nombre = sinPrefijoAdmin(tabla);
    bool respuesta = false;
    if (!lista.trimmed().isEmpty()) {
        if (!lista.startsWith(u'|'))
            lista.prepend(u'|');
        respuesta = lista.contains(u'|' + nombre + u'|', Qt::CaseInsensitive)
            || tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive)
            || tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive);
    }
    if (nombre.compare(QStringLiteral("ma_vinculari_cuentas"), Qt::CaseInsensitive) == 0
        || nombre.compare(QStringLiteral("ma_cuentas_servicios"), Qt::CaseInsensitive) == 0)
        respuesta = true;

    if (nombre.compare(QStringLiteral("MA_CUENTAS"), Qt::CaseInsensitive) == 0
        || nombre.compare(QStringLiteral("MA_CUENTASADIC"), Qt::CaseInsensitive) == 0) {
        const QString checks = Cfg(QStringLiteral("GRP_CHECKS")).trimmed();
        if (!checks.isEmpty()) {
            const bool conParametro = gParametroAdicional == u"1";
            if ((conParametro && checks.mid(0, 1) == u"0")
                || (!conParametro && checks.mid(2, 1) == u"0"))
                respuesta = false;
        }
    }
    return respuesta;
}
