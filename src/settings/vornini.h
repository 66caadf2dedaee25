#pragma once

#include <QString>

// The family utility library's INI reader. A file named without a folder is the program
// folder's, found without regard to letter case.
class VornIni
{
public:
    // The value, or `defecto` when the file, the section or the key is missing.
    QString LeeIni(const QString &archivo, const QString &seccion, const QString &clave,
                   const QString &defecto = QString()) const;
};
