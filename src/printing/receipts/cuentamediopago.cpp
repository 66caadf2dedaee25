#include "printing/receipts/cuentamediopago.h"

#include "printing/receipts/filacuenta.h"

#include "database/db_dll.h"
#include "lookup/existecuenta.h"
#include "settings/globals.h"

#include <functional>

namespace {

FilaCuenta existe(const QString &codigo, const QString &columna)
{
    ado::Recordset rs;
    if (!gDB_Dll().ExisteEnTabla(QStringLiteral("ma_cuentas"), codigo.trimmed(), columna, &rs,
                                 ado::adBSTR, QString(), true))
        return FilaCuenta();
    return FilaCuenta::de(rs);
}

const QString kCodigo = QStringLiteral("Codigo");
const QString kOpcional = QStringLiteral("CodigoOpcional");

// Layout A: the account code when given, else the optional code when not blank.
FilaCuenta buscaA(const QString &codigoOpcional, const QString &cuenta, bool porExisteCuenta)
{
    if (!cuenta.isEmpty())
        return existe(cuenta, kCodigo);
    if (codigoOpcional.trimmed().isEmpty())
        return FilaCuenta();
    if (!porExisteCuenta)
        return existe(codigoOpcional, kOpcional);
    QString codigo = codigoOpcional.trimmed();
    bool porOpcional = true;
    ado::Recordset rs;
    if (!ExisteCuenta(codigo, &rs, true, porOpcional))
        return FilaCuenta();
    return FilaCuenta::de(rs);
}

// Layout B: the optional code when given, else the account code (DC: also when blank).
// `porOpcional` tells which one found the account.
FilaCuenta buscaB(const QString &codigoOpcional, const QString &cuenta, bool tambienEnBlanco,
                  bool &porOpcional)
{
    porOpcional = !codigoOpcional.isEmpty();
    if (porOpcional)
        return existe(codigoOpcional, kOpcional);
    if (!tambienEnBlanco && cuenta.trimmed().isEmpty())
        return FilaCuenta();
    return existe(cuenta, kCodigo);
}

bool layoutA(const QString &codigoOpcional, QString &descripcion, const QString &cuenta,
             const QString &medio)
{
    const FilaCuenta fila = buscaA(codigoOpcional, cuenta, false);
    if (!fila.hallada)
        return false;
    descripcion = fila.descripcion;
    return mediopago::es(fila.medioDePago, medio);
}

// `acepta` is handed the account found and whether the optional code found it.
bool layoutB(const QString &codigoOpcional, QString &cuenta, QString &descripcion,
             bool tambienEnBlanco, const std::function<bool(const FilaCuenta &, bool)> &acepta)
{
    bool porOpcional = false;
    const FilaCuenta fila = buscaB(codigoOpcional, cuenta, tambienEnBlanco, porOpcional);
    if (!fila.hallada)
        return false;
    descripcion = fila.descripcion;
    cuenta = fila.codigo;
    return acepta(fila, porOpcional);
}

// "DC" and "DB" compare the code as read when the optional code found the account.
bool layoutBCodigo(const QString &codigoOpcional, QString &cuenta, QString &descripcion,
                   const QString &medio, bool tambienEnBlanco)
{
    return layoutB(codigoOpcional, cuenta, descripcion, tambienEnBlanco,
                   [&](const FilaCuenta &fila, bool porOpcional) {
                       return mediopago::es(fila.medioDePago, medio, !porOpcional);
                   });
}

} // namespace

bool CuentaMedioPagoEF(const QString &CodigoOpcional, QString &Descripcion,
                       const QString &Cuenta)
{
    Descripcion.clear();
    const FilaCuenta fila = buscaA(CodigoOpcional, Cuenta, true);
    if (!fila.hallada)
        return false;
    Descripcion = fila.descripcion;
    return mediopago::esEfectivo(fila.medioDePago);
}

bool CuentaMedioPagoCH(const QString &CodigoOpcional, QString &Descripcion,
                       const QString &Cuenta)
{
    return layoutA(CodigoOpcional, Descripcion, Cuenta, QStringLiteral("CH"));
}

bool CuentaMedioPagoTJ(const QString &CodigoOpcional, QString &Descripcion,
                       const QString &Cuenta)
{
    return layoutA(CodigoOpcional, Descripcion, Cuenta, QStringLiteral("TJ"));
}

bool CuentaMedioPagoBC(const QString &CodigoOpcional, QString &Cuenta, const QString &,
                       QString &Descripcion)
{
    return layoutB(CodigoOpcional, Cuenta, Descripcion, false, [](const FilaCuenta &fila, bool) {
        return mediopago::esBanco(fila.medioDePago, fila.tipoVista);
    });
}

bool CuentaMedioPagoDC(const QString &CodigoOpcional, QString &Cuenta, const QString &,
                       QString &Descripcion)
{
    return layoutBCodigo(CodigoOpcional, Cuenta, Descripcion, QStringLiteral("DC"), true);
}

bool CuentaMedioPagoDB(const QString &CodigoOpcional, QString &Cuenta, const QString &,
                       QString &Descripcion)
{
    return layoutBCodigo(CodigoOpcional, Cuenta, Descripcion, QStringLiteral("DB"), false);
}
