#pragma once

#include <QString>

namespace ado { class Recordset; }

// Repeats a master-record change, already stored in the central database, in the database of
// every active point-of-sale terminal that takes its table (V_TA_TPV), then in the group
// company's database when the table belongs there. Operation 1 or 2 inserts or updates, 3
// deletes; the key values are SQL literals of the table's key columns 1 to 6 (empty: no
// condition on that column). "@ADMIN_" is removed from the table name, in the caller's variable
// too. Nothing is raised: unreachable terminals and failed statements are reported to the user.
// The last two arguments are not used.
void ActualizaGEmpresas(QString &Tabla, qint32 Operacion, const QString &Valor1,
                        const QString &Valor2, const QString &Valor3, const QString &Valor4,
                        const QString &Valor5, const QString &Valor6, const QString &Condicion,
                        const QString &NoUsado = QString(), bool NoUsado2 = false);

// The list of active terminals of the last call.
ado::Recordset &gRsPuntosVenta();
