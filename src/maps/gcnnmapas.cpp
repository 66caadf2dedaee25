#include "maps/gcnnmapas.h"

#include "platform/filedb/filedriver.h"

ado::Connection &gCnnMapas()
{
    static ado::Connection *conexion = [] {
        filedb::registerEngine();
        return new ado::Connection;
    }();
    return *conexion;
}
