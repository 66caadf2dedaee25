#pragma once

#include "platform/ado/recordset.h"

#include <QString>

// Whether an account exists in MA_CUENTAS by its code or its alternative code. `CodigoCuenta`
// receives the account's main code when it was found through the code searched first or only
// through the alternative code; `rsCuenta` (when given) receives the open recordset of the last
// query; `PorCodigoOpcional` turns true when only the alternative code found the account.
bool ExisteCuenta(QString &CodigoCuenta, ado::Recordset *rsCuenta, bool SoloLectura,
                  bool &PorCodigoOpcional);
