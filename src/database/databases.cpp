#include "database/databases.h"

#include "database/db_dll.h"

DB_Dll &gDB_Dll()
{
    static DB_Dll instance;
    return instance;
}

DB_Dll &gDB_DllEstadisticas()
{
    static DB_Dll instance(&gDB_Dll());
    return instance;
}

DB_Dll &gDB_DllRemota()
{
    static DB_Dll instance(&gDB_Dll());
    return instance;
}

DB_Dll &gDB_DllGrupo()
{
    static DB_Dll instance(&gDB_Dll());
    return instance;
}

DB_Dll &gDB_DllConsulta()
{
    static DB_Dll instance(&gDB_Dll());
    return instance;
}
