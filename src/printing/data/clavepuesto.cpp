#include "printing/data/clavepuesto.h"

#include "errors/utilobjects.h"
#include "errors/vornsistema.h"

QString ClavePuesto()
{
    const VornSistema &sistema = gSistema();
    return sistema.NombreComputadora() + u'|' + sistema.NombreUsuario();
}
