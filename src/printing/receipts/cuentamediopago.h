#pragma once

#include <QString>

// Whether an account of MA_CUENTAS is one of a means of payment, found by its code or its
// optional code; the account's name (trimmed) goes to `Descripcion`. Failures reach the caller.
//
// Layout A (cash, cheques, cards): the account code wins when both codes are given.
// Cash accepts "EF" and the four withholding codes "RI", "RG", "RB", "RO".
bool CuentaMedioPagoEF(const QString &CodigoOpcional, QString &Descripcion,
                       const QString &Cuenta);
bool CuentaMedioPagoCH(const QString &CodigoOpcional, QString &Descripcion,
                       const QString &Cuenta);
bool CuentaMedioPagoTJ(const QString &CodigoOpcional, QString &Descripcion,
                       const QString &Cuenta);

// Layout B (banks, "DC", "DB"): the optional code wins; `Cuenta` receives the trimmed code of
// the account found. A bank is a "CH" account of view type "BC".
bool CuentaMedioPagoBC(const QString &CodigoOpcional, QString &Cuenta, const QString &Reservado,
                       QString &Descripcion);
bool CuentaMedioPagoDC(const QString &CodigoOpcional, QString &Cuenta, const QString &Reservado,
                       QString &Descripcion);
bool CuentaMedioPagoDB(const QString &CodigoOpcional, QString &Cuenta, const QString &Reservado,
                       QString &Descripcion);
