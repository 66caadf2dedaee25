#pragma once

#include <QString>

// Records a successful sign-on as one row of Control_Acceso: workstation, user, program, the
// user's menu task for it and the time; an empty signed-in user is recorded as the database
// login. An empty `Programa` stands for the running program.
// Never stops the caller: a failed step is passed over, a failed insert is told by the batch
// runner.
void GrabaControlAcceso(const QString &Programa = QString());
