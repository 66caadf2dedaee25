// `replication/` repeats a stored master-record change in the terminals' databases (`V_TA_TPV`)
// and the group company's (`ActualizaGEmpresas`, one file per routine: the walk, the step that
// applies a change to one target, the connections, `ClavesTabla` as a table of rules,
// `EsTablaGrupo`, `VerificaCampos`, `literalSQL`). Targets are reached through `gDB_DllRemota`
// (reach test) and `gDB_DllGrupo` (the change) with the family's connection texts; on the
// embedded engine a terminal whose server is "sqlite" is the file its database name gives beside
// the main one, which is how the tests run a central database, terminals and a group database.
// Values are written as literals that every engine reads alike: real Null as NULL, numbers with
// a point at full precision, dates as ISO text with "T", texts with apostrophes doubled. A
// change without a key, or whose condition reaches several central rows, is refused and reported
// (message and `AUX_ERR`) rather than spread over every row. The terminal's detection time is
// the server's `GETDATE()`. The installation's defaults (remote servers, remote login, the group
// password, the family's program lists for pending flags) live in `[Replicacion]` of
// `Instalacion.ini`; the group password is read from the setting `GRP_Password` (encoded) or
// that default, and the default is never written to the settings. `ExtraeServidor` lives in
// `database/`.

#pragma once

#include "replication/operacion.h"

#include <QString>

namespace ado { class Recordset; }

// When: the caller calls it after its own commit, and the change is pushed there and then; there
// is no queue. A terminal that cannot be reached is marked not connected and gets the `PEND_*`
// flags of the program's family (clients, tables or articles), so that the terminal's own
// synchronisation fetches what it missed.
//
// Repeats a master-record change, already stored in the central database, in the database of
// every active point-of-sale terminal that takes its table (V_TA_TPV), then in the group
// company's database when the table belongs there: `Alta` or `Modificacion` inserts or
// updates, `Baja` deletes. The key values are SQL literals
// of the table's key columns 1 to 6 (empty: no condition on that column). "@ADMIN_" is removed
// from the table name, in the caller's variable too. Nothing is raised: unreachable terminals
// and failed statements are reported to the user. The last two arguments are not used.
void ActualizaGEmpresas(QString &Tabla, replica::Operacion Operacion, const QString &Valor1,
                        const QString &Valor2, const QString &Valor3, const QString &Valor4,
                        const QString &Valor5, const QString &Valor6, const QString &Condicion,
                        const QString &NoUsado = QString(), bool NoUsado2 = false);

// The list of active terminals of the last call.
ado::Recordset &gRsPuntosVenta();
