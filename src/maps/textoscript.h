#pragma once

#include <QString>

// Texts placed into the generated map pages.
namespace mapas {

// `texto` as the inside of a script string closed by `comilla` (' or "): backslashes and the
// quote escaped, a line break a blank, and "<", ">", "&", U+2028, U+2029 and whatever
// Windows-1252 cannot hold as escapes, so that no text can end the script element or the page.
QString textoScript(const QString &texto, QChar comilla);

// The script element that loads the map API from `direccion` with file "api", v "3.x", the
// key and, when given, the language of the service's texts.
QString elementoScriptApi(const QString &direccion, const QString &clave,
                          const QString &idioma = QString());

// `texto` as HTML text: "&", "<" and ">" as character references.
QString textoHtml(const QString &texto);

// Blanks off both ends; other white space stays, as the family's Trim leaves it.
QString recortaBlancos(const QString &texto);

// The family's text cleaning: one line of text (line breaks and tabs become blanks, other
// control characters go).
QString LimpiaTexto(const QString &texto);

} // namespace mapas
