#pragma once

#include "database/databaseui.h"
#include "database/db_dll.h"

// How the connection dialog frmAcceso is run for the database layer and the sign-in: loaded,
// filled from `inicial`, shown modally and its answer read back: the user and password as
// "Conectar" leaves the boxes. The session is the sign-in's to write, not the dialog's.
DB_Dll::Acceso runAccessDialog(const DB_Dll::Acceso &inicial);

// The database layer's windows as sign-on provides them: this dialog, the reconnection window
// and the installation's database login password.
DatabaseUi signOnWindows();
