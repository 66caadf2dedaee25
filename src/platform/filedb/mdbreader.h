#pragma once

#include "platform/filedb/table.h"

#include <QString>
#include <QStringList>

// Access databases (.mdb) through mdbtools: the user tables and the system tables ("MSys…"),
// read-only. Values come back as texts, as mdbtools gives them.
namespace filedb {

bool mdbTables(const QString &path, QStringList *tables, QString *error);
bool readMdbTable(const QString &path, const QString &name, Table *table, QString *error);

} // namespace filedb
