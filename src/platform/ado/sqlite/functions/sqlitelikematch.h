#pragma once

#include <QStringView>

namespace ado::sqlite {

// LIKE as SQL Server matches it under the schema's collation: "%" and "_", sets "[a-c]" and
// "[^x]", an optional escape character, letter case ignored for every letter (accented ones
// too), accents kept.
bool likeMatch(QStringView pattern, QStringView text, char32_t escape = 0);

// How many characters a text matching the pattern has at most: -1 when a "%" lets it grow
// without end. *endsOpen tells whether the pattern's last element is a "%".
int likeMaxLength(QStringView pattern, char32_t escape, bool *endsOpen);

} // namespace ado::sqlite
