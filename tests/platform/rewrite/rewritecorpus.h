#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

// Texts the program sends to the database, written as the program builds them, each with the
// statements SQLite must run for it.
struct RewriteCase
{
    RewriteCase(const char *caseName, const char *sqlServerText,
                std::initializer_list<const char *> sqliteStatements);
    RewriteCase(const char *caseName, QString sqlServerText, QStringList sqliteStatements);

    const char *name;
    QString sqlServer;
    QStringList sqlite;
};

const std::vector<RewriteCase> &rewriteCorpus();
