#pragma once

#include "platform/ado/sqlite/rewrite/sqltoken.h"

#include <QStringView>

#include <vector>

namespace ado::rewrite {

// Cuts a SQL Server text into tokens in one pass. The tokens cover the text without gaps, so
// the text can be written back from them; parentheses are paired.
class SqlTokenizer
{
public:
    static std::vector<SqlToken> tokenize(QStringView text);
};

} // namespace ado::rewrite
