#pragma once

class DB_Dll;

// The shared database objects, one each for the whole run, created on first use.
DB_Dll &gDB_Dll();               // the session's main database
DB_Dll &gDB_DllEstadisticas();   // KQ_ESTADISTICAS on the main server
DB_Dll &gDB_DllRemota();         // a point-of-sale terminal (replication)
DB_Dll &gDB_DllGrupo();          // the group company (replication)
DB_Dll &gDB_DllConsulta();       // the lookup framework's own
