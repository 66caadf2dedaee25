#include "printing/vouchers/ajustesimpresion.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "settings/config.h"
#include "settings/globals.h"

void AjustesImpresion::lee(const QStringList &claves)
{
    m_valores.clear();
    if (claves.isEmpty())
        return;
    QStringList literales;
    for (const QString &clave : claves)
        literales << DB_Dll::textLiteral(trimBlanks(clave));
    const QString tabla = trimBlanks(gTablaConfiguracion).isEmpty()
        ? QStringLiteral("TA_CONFIGURACION")
        : gTablaConfiguracion;
    ado::Recordset rs;
    gDB_Dll().AbrirRecordset(QStringLiteral("SELECT CLAVE, VALOR FROM ") + tabla
                                 + QStringLiteral(" with(nolock) WHERE CLAVE IN (")
                                 + literales.join(QStringLiteral(", ")) + u')',
                             rs);
    while (!rs.eof()) {
        const QString clave = trimBlanks(gUtil().TextoDeCampo(rs.field(QStringLiteral("CLAVE"))))
                                  .toUpper();
        if (!m_valores.contains(clave))
            m_valores.insert(clave, gUtil().TextoDeCampo(rs.field(QStringLiteral("VALOR"))));
        rs.moveNext();
    }
    gDB_Dll().CierraRecordset(rs);
}

QString AjustesImpresion::valor(const QString &clave) const
{
    return m_valores.value(trimBlanks(clave).toUpper(), QStringLiteral(" "));
}
