#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"

#include <QString>

// A SQLite text as the rewrite hands it over, saying what it wrote.
inline ado::SqliteStatement writtenStatement(const QString &text, bool convertsToNvarchar,
                                             bool likeOverText)
{
    ado::SqliteStatement statement;
    statement.text = text;
    statement.convertsToNvarchar = convertsToNvarchar;
    statement.likeOverText = likeOverText;
    return statement;
}
