#pragma once

// Tells the embedded engine the functions the program's databases hold (on the server they are
// database objects); idempotent, and done before a connection opens.
void registraFuncionesBase();
