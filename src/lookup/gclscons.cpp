#include "lookup/gclscons.h"

Lib_ClsCons3 &gClsCons()
{
    static Lib_ClsCons3 instance;
    return instance;
}
