#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class QLabel;

// Small runtime services: the decimal separator, waits, a progress bar, the server's clock,
// starting programs and addresses, the mail footer file.

// "," or ".": the regional decimal separator.
QString SeparadorDecimal();

// Waits `milisegundos` of elapsed time, letting window events run meanwhile.
void Pausa(qint16 milisegundos);

// Paints a percentage bar on `caja` (kept as its picture): the caption, a blank, the rounded
// percentage (nothing for 0) and "%" centred, and a bar of `color` (red + 256 × green +
// 65536 × blue) from the left edge to the percentage, drawn with the not-xor pen so that the
// text under it shows inverted.
void DibujaProgreso(QLabel &caja, const QVariant &porcentaje, qint32 color,
                    const QString &titulo);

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

// The running program's executable name, without folder or extension.
QString exeName();

// The user's temporary folder as the error log uses it, ending with its separator.
QString carpetaTemporalConBarra();

// The program folder, ending with its separator.
QString carpetaProgramaConBarra();
