#include "printing/reports/gimpresion.h"

#include "printing/reports/vornimpresion.h"

VornImpresion &gImpresion()
{
    static VornImpresion instance;
    return instance;
}
