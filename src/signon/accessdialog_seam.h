#pragma once

#include "database/db_dll.h"

// Replaces the connection dialog (tests script its answers); nullptr restores the real one.
void setAccessDialogRunner(DB_Dll::AccesoHook runner);
