#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace codesearch {

// The description as a new row stores it: the typed text trimmed, brought to exactly 50
// characters, then without commas and single quotes.
QString descripcionGuardada(const QString &escrita);

// The next number of a code table: 1 + the greatest value among the codes that, trimmed, are
// all digits; 1 when there is none. Codes are compared as numbers of any length.
qint64 siguienteNumero(const QStringList &codigos);

// The number right-aligned in `largo` characters; a longer number is written whole.
QString codigoNuevo(qint64 numero, int largo);

// The new row of a code table (two tables carry fixed extra columns). Texts are literals with
// their quotes doubled.
QString sentenciaAlta(const QString &tabla, const QString &campoCodigo,
                      const QString &campoDescripcion, const QString &codigo,
                      const QString &descripcion, const QString &cuenta, const QDate &hoy);

// Sale and purchase motives get input rows for each VAT condition.
bool tieneFilasDeMotivo(const QString &tabla);
// The query of the template input row of the motive table.
QString consultaPlantillaMotivo(const QString &tabla);
// The batch of the eight input rows of a new motive: VAT conditions "   1" to "   8", every
// other column copied from the template as text, each statement preceded by CR LF.
QString filasDeMotivo(const QString &tabla, const QString &codigo,
                      const std::function<QString(const QString &columna)> &plantilla);

} // namespace codesearch
