#pragma once

#include "platform/ado/types.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ado { class Recordset; }

// Saving data: statement batches run as one transaction, the AUX_ERR error rows, the user's
// message for a failed save, and typed texts put into fields or pending SQL columns.

// Sends the non-blank statements as one batch ("BEGIN TRANSACTION ", CR CR, then CR and each
// statement, then CR) on the main connection and ends it with COMMIT, or on any failure with
// ROLLBACK, an AUX_ERR row and (with `muestraMensaje`) a message. A failure is any error the
// connection lists, or an execution that could not run at all (no open connection).
// `fallo` tells the caller; `errorNativo` is the first error's native number (0 on success);
// `textoError` the "native : description" lines (the last of two or more left out), or only
// the server's description when a duplicate key (2627) or reference conflict (547) goes to the
// caller. An all-blank list sends nothing and leaves the outputs but `fallo` untouched.
void GActualizarDatoScript(const QStringList &sentencias, bool &fallo, qint32 &errorNativo,
                           bool duplicadoAlLlamador, bool referenciaAlLlamador, QString &lote,
                           QString &textoError, bool muestraMensaje);

// Adds one AUX_ERR row; an empty `proceso` becomes the program's name (in the caller's
// variable too). Failures are passed over.
void GrabaAuxErr(const QString &sql, QString &proceso, qint32 error, const QString &descripcion);

// Tells the user why a save failed: a conversion error (3421, native 1010), a missing value
// (515) or a duplicate key (2627) get their own message and give 0; anything else goes to the
// central error handler ("Actualizar Datos"), whose answer 4, 5 or 3 comes back (else 0).
qint16 MensajeErrorGrabacion(const ado::Error &error, const QString &campo);

// Puts a typed text into a field of the current row, converted by the field's type. Square
// brackets are removed from the field name (in the caller's variable too). Failures reach the
// caller.
void AsignaCampoRS(ado::Recordset &rs, QString &campo, const QString &valor);
void AsignaCampoRS(ado::Recordset &rs, const QString &campo, const QString &valor);

// Adds the field and the SQL literal of a typed text to gCamposSQL, by the field's type in
// `rs`.
void AgregaCampoRSSQL(const ado::Recordset &rs, QString &campo, const QString &valor,
                      bool reinicia);
void AgregaCampoRSSQL(const ado::Recordset &rs, const QString &campo, const QString &valor,
                      bool reinicia);

// The executable name (without extension) of the family's technicians program, whose
// "RutaImagen" column is "Fotografia"; a setting of the installation, empty by default.
void setTechniciansProgramName(const QString &name);
