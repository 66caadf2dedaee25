#pragma once

#include "database/db_dll.h"

// How the connection dialog frmAcceso is run for the database layer and the sign-in: loaded,
// filled from `inicial`, shown modally and its answer read back. On accept the signed-in user
// name and password become the dialog's user and password boxes, as "Conectar" leaves them.
DB_Dll::Acceso runAccessDialog(const DB_Dll::Acceso &inicial);

// Replaces the dialog (tests script its answers); nullptr restores the real one.
void setAccessDialogRunner(DB_Dll::AccesoHook runner);

// Wires the dialog, the reconnection window and the installation's database login password
// into the database layer's port.
void installSignOnHooks();
