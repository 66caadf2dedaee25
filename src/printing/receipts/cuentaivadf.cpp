#include "printing/receipts/cuentaivadf.h"

#include "printing/receipts/cuentasrecibo.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/steps.h"
#include "settings/config.h"
#include "settings/globals.h"

void CuentaIVADF(QString &CuentaRetIVA, QString &CuentaRetIB, QString &CuentaRetGanancias,
                 QString &CuentaDescuento, bool EsCobranza)
{
    DB_Dll &db = gDB_Dll();
    Steps steps(
        [&db](const ado::Error &e) {
            return db.TratamientoErrores(e, 18, QStringLiteral("CuentaIVADF"));
        },
        Steps::RetryIgnore);
    ado::Recordset rs;
    bool sinFila = false;
    steps.run([&] {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "), rs,
                          std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        sinFila = rs.state() != ado::adStateOpen || rs.bof();
    });
    if (steps.left())
        return;
    if (sinFila) {
        steps.run([&] { CuentaRetIVA.clear(); });
        steps.run([&] { CuentaRetGanancias.clear(); });
        steps.run([&] { CuentaRetIB.clear(); });
        steps.run([&] {
            CuentaDescuento = Cfg(QStringLiteral("CuentaDesCuentosObtenidos"), QString());
        });
        return;
    }
    const QString tipo = EsCobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
    const auto columna = [&](const QString &propia, const QString &comun) {
        const QString valor = gUtil().TextoDeCampo(rs.value(tipo + propia)).trimmed();
        if (!valor.isEmpty() || comun.isEmpty())
            return valor;
        return gUtil().TextoDeCampo(rs.value(comun)).trimmed();
    };
    steps.run([&] { CuentaRetIVA = columna(QStringLiteral("RETIVA"), QStringLiteral("CFI_RETPERC")); });
    steps.run([&] {
        CuentaRetGanancias = columna(QStringLiteral("RETGAN"), QStringLiteral("CFI_RETIGAN"));
    });
    steps.run([&] { CuentaRetIB = columna(QStringLiteral("RETIB"), QStringLiteral("CFI_RETIBTOS")); });
    steps.run([&] {
        const QString descuento = columna(QStringLiteral("DESCUENTO"), QString());
        if (!descuento.isEmpty())
            CuentaDescuento = descuento;
        else
            CuentaDescuento = Cfg(EsCobranza ? QStringLiteral("CuentaDesCuentosOtorgados")
                                             : QStringLiteral("CuentaDesCuentosObtenidos"),
                                  QString());
    });
}

namespace {

QString retencion(const QString &cuenta, const QString &codigo)
{
    if (cuenta.isEmpty())
        return QString();
    return CuentasRecibo::buscaPorCodigo(cuenta).esRetencion(codigo) ? cuenta : QString();
}

} // namespace

QString CuentaRetencionRI(const QString &Cuenta)
{
    return retencion(Cuenta, QStringLiteral("RI"));
}

QString CuentaRetencionRG(const QString &Cuenta)
{
    return retencion(Cuenta, QStringLiteral("RG"));
}

QString CuentaRetencionRB(const QString &Cuenta)
{
    return retencion(Cuenta, QStringLiteral("RB"));
}

QString CuentaRetencionRO(const QString &Cuenta)
{
    return retencion(Cuenta, QStringLiteral("RO"));
}
