#include "errors/utilobjects.h"

#include "errors/vornsistema.h"
#include "errors/vornutil.h"

VornUtil &gUtil()
{
    static VornUtil instance;
    return instance;
}

VornSistema &gSistema()
{
    static VornSistema instance;
    return instance;
}
