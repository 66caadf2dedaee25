#pragma once

#include <QString>

// Whether changes of the table go to the group company's database: the replication is on
// ("GRP_Deshabilitado" "0") and the table is in "GRP_Tablas" (a list of names each followed by
// "|"), subject to the account filter "GRP_CHECKS".
bool EsTablaGrupo(const QString &tabla);
