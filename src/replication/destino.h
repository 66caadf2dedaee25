#pragma once

#include "replication/operacion.h"

#include <QString>

#include <array>

class Steps;

// A change to repeat in one target database.
struct Cambio
{
    QString tabla;                    // without "@ADMIN_"
    replica::Operacion operacion = replica::Alta;
    std::array<QString, 6> valores;   // SQL literals of key columns 1 to 6, empty when not given
    QString condicion;                // an extra SQL condition, normally empty
};

// The condition that finds the changed record: empty, or " WHERE " and its terms.
QString condicionDelCambio(const Cambio &cambio, const std::array<QString, 8> &claves);

// Makes the target (server, database, login) agree with the central row: inserts it when the
// target lacks it, updates the differing columns when it has it, or deletes it, as far as the
// mask ("111": insert, update, delete) allows. Failed statements are reported to the user (and
// failed updates and deletions logged to AUX_ERR); a condition matching several central rows
// is refused the same way. Failures of its own go to the caller's steps.
void ActualizaDestino(const Cambio &cambio, const QString &mascara, QString servidor,
                      QString base, QString usuario, QString clave, Steps &steps);
