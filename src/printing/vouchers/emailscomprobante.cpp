#include "printing/vouchers/emailscomprobante.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "settings/globals.h"

namespace {

bool marcado(const ado::Recordset &rs, const QString &campo)
{
    const QVariant v = rs.field(campo).value();
    return !v.isNull() && v.toBool();
}

} // namespace

QString ObtieneEmailsComprobante(const QString &TC, const QString &Cuenta)
{
    static const QStringList pagosCobranzas = {QStringLiteral("PG"), QStringLiteral("OPG"),
                                               QStringLiteral("PGFP"), QStringLiteral("CB"),
                                               QStringLiteral("CBFP"), QStringLiteral("CBCT")};
    const QString tipo = TC.trimmed().toUpper();
    QString bandera;
    if (pagosCobranzas.contains(tipo))
        bandera = QStringLiteral("mailPGCB");
    else if (tipo == u"OT")
        bandera = QStringLiteral("mailOT");
    else if (tipo == u"OC")
        bandera = QStringLiteral("mailOC");

    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT email, mailPGCB, mailOT, mailOC FROM MA_VINCULARI "
                                     "with(nolock) WHERE mailPGCB = 1 AND CuentaRel = ")
                          + DB_Dll::textLiteral(Cuenta)
                          + QStringLiteral(" AND email IS NOT NULL AND email <> ''"),
                      rs);
    QString lista;
    while (!rs.eof()) {
        const QString email = gUtil().TextoDeCampo(rs.field(QStringLiteral("email")));
        if (bandera.isEmpty() ? !email.isEmpty() : marcado(rs, bandera))
            lista += email + u';';
        rs.moveNext();
    }
    db.CierraRecordset(rs);

    if (trimBlanks(lista).isEmpty())
        lista = db.DatosTabla(QStringLiteral("ma_cuentasadic"), Cuenta, QStringLiteral("mail"),
                              QStringLiteral("Codigo"), ado::adBSTR, QString(), true, false)
                    .toString();
    const QString recortada = trimBlanks(lista);
    if (!recortada.isEmpty() && recortada.endsWith(u';'))
        return recortada.chopped(1);
    return lista;
}
