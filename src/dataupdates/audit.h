#pragma once

#include <QString>

struct Sesion;

// The family's audit of actions on vouchers: one row of V_MV_CPTEACCIONES per action.

// The batch-process text of the audit rows; nothing in this program sets it.
extern QString gProcesoLote;

// Records an action (ER error, else A addition, else M change, else B deletion; the deletion
// flag is not consulted) by the signed-in user on this computer, at the server's time. An
// empty complement id becomes "0" (in the caller's variable too). Every failure is passed
// over, so recording never interrupts the work it records.
void GrabaAccionCpte(const QString &tipoComprobante, const QString &idComprobante,
                     QString &idComplemento, bool alta, bool modificacion, bool baja,
                     const QString &descripcion, const QString &cuenta, bool error);
// The same for the user and process `quien` names (a failed sign-in records the user tried).
void GrabaAccionCpte(const Sesion &quien, const QString &tipoComprobante,
                     const QString &idComprobante, QString &idComplemento, bool alta,
                     bool modificacion, bool baja, const QString &descripcion,
                     const QString &cuenta, bool error);
