#pragma once

#include <QString>

// Connections of the replication. ConectaBaseRemota opens gDB_DllRemota on a terminal's
// database (recording in V_TA_TPV whether it was reached) or, without a server, on the remote
// database of the statistics settings "grServer"... with the backup set "grServer1"... tried
// second (the settings missing are created with the installation's defaults, but for the
// passwords "grpass" and "grpass1", whose default is used without being stored). ConectaGrupo opens gDB_DllGrupo on the database a change is about to be written to.

// True when gDB_DllRemota ended connected. Port "3306" is refused without any attempt. The
// last argument has no effect.
bool ConectaBaseRemota(QString &Servidor, QString &Base, QString &Usuario, QString &Clave,
                       QString &Terminal, QString &Puerto, bool Indistinto = true);

// Empty arguments are replaced by the group company's settings (and handed back); the outcome
// is found out by the reads that follow.
void ConectaGrupo(QString &Servidor, QString &Base, QString &Usuario, QString &Clave);

// The group company's login password: the setting "GRP_Password" (in the encoded form of
// stored passwords), else the installation's default, which is never written to the settings.
QString claveGrupo();
