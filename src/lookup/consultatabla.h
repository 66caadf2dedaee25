#pragma once

#include <QString>

// The quick lookup of a code table by its name alone: knows which columns to show and which is
// the key, shows the rows and leaves the chosen key in `CampoClave` ("" when nothing was chosen
// or no dialog was shown) and a further value in `CampoExtra`.
void ConsultaTabla(QString &Tabla, QString &CampoDisplay, QString &CampoClave,
                   QString &CampoExtra, bool ConsultaDirecta, QString &SentenciaExtra);

namespace lookup {

// The display, key and extra columns the quick lookup uses for `Tabla` (which becomes
// "VT_TA_Cpte" for the vouchers' tables); arguments no rule names keep their values.
void columnasDeTabla(QString &Tabla, QString &CampoDisplay, QString &CampoClave,
                     QString &CampoExtra);

} // namespace lookup
