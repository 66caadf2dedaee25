#pragma once

#include <QString>

// Writes one key of an INI file of the program folder (Windows-1252, CR LF), adding the
// section or the key when missing. False when the file cannot be written.
bool GrabaIni(const QString &archivo, const QString &seccion, const QString &clave,
              const QString &valor);
