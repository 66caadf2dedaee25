#pragma once

#include <QString>

// Text operations of the grid's SQL builders: every search and replacement ignores letter case.
namespace gridtext {

bool contiene(const QString &text, const QString &what);
qsizetype posicion(const QString &text, const QString &what, qsizetype from = 0);
// Every occurrence of `what` removed / replaced, ignoring letter case.
QString quita(QString text, const QString &what);
QString reemplaza(QString text, const QString &what, const QString &with);
// The word after the first `marca` ("FROM "), blanks before it skipped, up to the next blank.
QString palabraTras(const QString &text, const QString &marca);
bool vacio(const QString &text);    // blank or empty

} // namespace gridtext
