#pragma once

#include "printing/receipts/filacuenta.h"

#include <QHash>
#include <QString>

// The accounts of MA_CUENTAS that one receipt run looks up, each read once: the data does not
// change during the run. Failures of a read reach the caller.
class CuentasRecibo
{
public:
    // The account whose Codigo equals `codigo` as the server compares texts.
    static FilaCuenta buscaPorCodigo(const QString &codigo);
    // The account whose trimmed Codigo equals the trimmed `codigo`.
    static FilaCuenta buscaPorCodigoRecortado(const QString &codigo);

    const FilaCuenta &porCodigo(const QString &codigo);
    const FilaCuenta &porCodigoRecortado(const QString &codigo);

private:
    QHash<QString, FilaCuenta> m_porCodigo;
    QHash<QString, FilaCuenta> m_porCodigoRecortado;
};
