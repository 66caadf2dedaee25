#pragma once

#include <QString>

#include <array>

// The report files of the copies: slot n prints the n-th copy (copies past the fourth print
// slot 4).
using ArchivosReporte = std::array<QString, 4>;

// The main report file of a report key, and the four copy files in `Archivos`: this
// workstation's TA_REPORTES row first (blank `Usuario`), then the shared row, then the key's
// default form; remitos of letter R take the form of their business unit's folder or of the
// configured forms folder, and electronic vouchers the electronic form of their folder (the
// variant without QR before the QR start date). Every name passes VerificaArchivoReporte.
// Failures go to ManejaError ("NombreReporte$"); an abort returns what was chosen so far.
QString NombreReporte(const QString &ClaveReporte, const QString &Usuario,
                      ArchivosReporte &Archivos, const QString &IdComprobante);

// The file to print for a name found for the key `ClaveBase`: a blank name becomes the key's
// default form (or a form of the voucher type, or the purchase form); a name without ".rpt"
// is a file of the program folder; a file that is not there is replaced by the default form
// after a warning. Never fails.
QString VerificaArchivoReporte(const QString &NombreArchivo, const QString &ClaveBase);
