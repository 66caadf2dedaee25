#include "printing/voucherdata/clavepuesto.h"

#include "base/utilobjects.h"
#include "base/vornsistema.h"

QString ClavePuesto()
{
    const VornSistema &sistema = gSistema();
    return sistema.NombreComputadora() + u'|' + sistema.NombreUsuario();
}
