#pragma once

#include <QString>

namespace lookup {

// The folder of CONSULTAS.XQJ and CONSULTASLEN.XQJ: the program folder, or the per-user folder
// when the program folder cannot be written.
QString carpetaConsultas();

} // namespace lookup
