#pragma once

#include <QString>
#include <QStringView>
#include <QVariantList>

#include <optional>

namespace ado::sqlite {

// An INSERT … VALUES whose values are only text and whole-number literals (and NULL), as the
// program writes them row after row, each text with its own values. Its shape, a "?" in place
// of each literal, compiles once for all of them; the literals become the values bound, which
// SQLite stores exactly as it would have stored the literals.
struct LiteralInsert
{
    QString shape;
    QVariantList values;
};

// The shape and values of such a statement (SQLite's dialect, one statement); none for any
// other statement.
std::optional<LiteralInsert> literalInsert(QStringView sql);

} // namespace ado::sqlite
