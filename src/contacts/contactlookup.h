// Map and mail read contacts by `IdContacto` only: a key text that is not a whole number is
// skipped, numbers enter the statement as numeric literals (`contactlookup.h`).

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Contact numbers as the program writes them into SQL: only a whole number is one.
namespace contactos {

// The number in `texto` (blanks around it allowed); false when it is no whole number.
bool numeroContacto(const QString &texto, qint64 *numero);

// The text of `columna` of the contacts whose numbers `claves` hold, by number; texts that are
// no number and contacts that do not exist are left out.
QHash<qint64, QString> columnaPorContacto(const QStringList &claves, const QString &columna);

// The mail command's recipients: ";" before each address (an empty one too), runs of
// separators joined and a leading one removed; blank when no address is.
QString listaDestinatarios(const QStringList &direcciones);

} // namespace contactos
