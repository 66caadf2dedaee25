#pragma once

#include "base/programfolders.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Small runtime services: the decimal separator, the server's clock, starting programs and
// addresses, the mail footer file.

// "," or ".": the regional decimal separator.
QString SeparadorDecimal();

// The server's date and time (whole seconds). When the server gives none: the configured
// operation date ("FECHAOPERHASTA") when UTILIZARFECHADIA is on and it holds a date, else the
// workstation's clock.
QDateTime FechaServidor();

// Starts a program, document or web address with its default handler, minimised when the
// flag reads true; a path may come between double quotes.
void EjecutaPrograma(const QString &destino, const QVariant &minimizado = false);

// Opens a web address; tells the user when it is blank or cannot be opened.
void AbreURL(const QString &direccion);

// Writes the mail footer "PiePag.htm" (the company name "NOMBRE" in bold) in the temporary
// folder and puts its path in `ruta`.
void GeneraArchivoPie(QString &ruta);

