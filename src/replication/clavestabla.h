#pragma once

#include <QString>

#include <array>

// The name without any "@ADMIN_" (letter case ignored).
QString sinPrefijoAdmin(const QString &tabla);

// The key columns (up to eight) that find a row of a replicated table; positions not used stay
// empty. Derived names keep the letter case the caller gave.
std::array<QString, 8> clavesTabla(const QString &tabla);
void ClavesTabla(const QString &Tabla, QString &Clave1, QString &Clave2, QString &Clave3,
                 QString &Clave4, QString &Clave5, QString &Clave6, QString &Clave7,
                 QString &Clave8);
