#pragma once

#include <QString>
#include <QStringList>

// Values the send form shares with the rest of the program for the whole run, and the HTML
// page of a message body.

// 1 when the last send ran with "ENVIO AUTOMATICO" ticked, 0 when clear, 2 after the exit
// command.
extern qint16 gModoEnvio;
// The addresses chosen in the multiple address look-up: slot 0 empty, then the addresses.
extern QStringList gCorreosSeleccionados;

// "<HTML><BODY>" + the text with every carriage return made "<BR>" (the argument too) +
// "</BODY></HTML>". Nothing else is escaped: the body is the user's own markup.
QString TextoAHtml(QString &Texto);
QString TextoAHtml(const QString &Texto);

// The whole text in lower case with its first character in upper case (a subject line).
QString oracion(const QString &texto);

// The pieces of a list joined by ";" (addresses, attachment paths), trimmed, the empty ones
// left out.
QStringList piezasLista(const QString &lista);

// The folder of the mail documents: TMP when TEMP is set (as the family's programs take it),
// else the workstation's temporary folder; ending in one separator.
QString carpetaTemporalCorreo();

// The temporary folder + `Nombre` (else the time as hhmmss) + `Extension` (given a leading "."
// here, the argument too). A file already at that path is deleted. Failures are passed over.
QString ArchivoTemporal(const QString &Nombre, QString &Extension);
