#pragma once

#include "lookup/carpetaconsultas.h"
#include "lookup/mascaraconsulta.h"

#include <QList>
#include <QString>

// CONSULTAS.XQJ, the query definitions shared with the family's query editor.

// Appends the cattle-batch definition of "v_mv_tropa" or "V_MV_TROPA_STOCK" (any case) with its
// default column widths; any other name does nothing. Fails silently.
void CreaMascaraTropa(const QString &Tabla);

namespace lookup {

// Writes the records after the last whole record of the file at `path` (created when missing;
// a trailing partial record is overwritten). Throws the path/file access error (75) when the
// file cannot be opened or written.
void appendDefinitions(const QString &path, const QList<MascaraConsulta> &records);

// The first record of the file at `path` whose table is `nombre` (case and surrounding blanks
// ignored). False when the file is missing, cannot be read or holds no such record.
bool findDefinition(const QString &path, const QString &nombre, MascaraConsulta *record);

// Every record of the file at `path`, in file order; none when it is missing or unreadable.
QList<MascaraConsulta> readDefinitions(const QString &path);

} // namespace lookup
