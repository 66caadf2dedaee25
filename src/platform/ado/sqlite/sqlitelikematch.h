#pragma once

#include <QStringView>

namespace ado::sqlite {

// LIKE as SQL Server matches it under the schema's collation: "%" and "_", sets "[a-c]" and
// "[^x]", an optional escape character, letter case ignored for every letter (accented ones
// too), accents kept.
bool likeMatch(QStringView pattern, QStringView text, char32_t escape = 0);

} // namespace ado::sqlite
