#include "lookup/carpetaconsultas.h"

#include "platform/shell/shell.h"

namespace lookup {

QString carpetaConsultas()
{
    return shell::writableProgramFolder();
}

} // namespace lookup
