#pragma once

#include <QString>

namespace ado { class Recordset; }

// What the receipt look-ups read of an account of MA_CUENTAS, trimmed where they trim.
struct FilaCuenta
{
    bool hallada = false;
    QString codigo;          // trimmed
    QString descripcion;     // trimmed
    QString medioDePago;     // as stored
    QString tipoVista;       // trimmed

    // Found, and its means of payment is the withholding `codigo` as the server compares it.
    bool esRetencion(const QString &codigo) const;

    // The current row of `rs`; not found when it is at its end.
    static FilaCuenta de(const ado::Recordset &rs);
};

// Which means of payment an account's codes stand for. Codes are compared without regard to
// letter case; `medio` is trimmed first unless the caller compares it as read.
namespace mediopago {

// Cash, or one of the four withholding codes "RI", "RG", "RB", "RO".
bool esEfectivo(const QString &medio);
// A bank account: view type "BC" on a "CH" account.
bool esBanco(const QString &medio, const QString &tipoVista);
// `medio` is `codigo` ("CH", "DB", "DC", "TJ"); `recorta` false compares it untrimmed.
bool es(const QString &medio, const QString &codigo, bool recorta = true);
// As the server compares a withholding code: trailing blanks and letter case ignored.
bool esRetencion(const QString &medio, const QString &codigo);

} // namespace mediopago
