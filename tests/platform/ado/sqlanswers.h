#pragma once

#include "platform/ado/connection.h"

#include <QString>

#include <functional>
#include <initializer_list>

// Tables of statements beside SQL Server's documented answer: a value with its ADO type (and,
// for numeric results, precision and scale), or the native error number of a refusal.
namespace sqlanswers {

struct Answer
{
    const char *sql;
    const char *value;  // as SQL Server writes it
    int type;           // ADO type of the column
    int precision;      // for numeric results, else 0
    int scale;
};

struct Refusal
{
    const char *sql;
    int native;
};

void expectAnswers(ado::Connection &c, std::initializer_list<Answer> answers);
void expectRefusals(ado::Connection &c, std::initializer_list<Refusal> refusals);

// A statement beside the rows SQL Server returns: each row's values joined by "|", the rows by
// ";", NULL written NULL.
struct Rows
{
    const char *sql;
    const char *rows;
};

void expectRows(ado::Connection &c, std::initializer_list<Rows> rows);
// The rows of a statement, written as Rows has them.
QString rowsOf(ado::Connection &c, const QString &sql);

// Runs the checks with the engine's plans on, then with them off: both give the answers.
void withPlansOnAndOff(const std::function<void()> &checks);

} // namespace sqlanswers
