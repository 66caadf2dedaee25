#pragma once

#include <QHash>
#include <QString>

namespace ado::rewrite {
class Schema;
}

namespace ado::sqlite {

// The INSERT and UPDATE texts the layer writes a recordset's rows back with (INSERT INTO "T"
// ("a", "b") VALUES (?, ?), UPDATE "T" SET "a" = ? WHERE ...) as the engine runs them: through
// the rewrite's type pass, so that each bound value is stored as the column's type stores it,
// exactly as the same value written in a statement would be. Each text is rewritten once;
// clear() when the declared types change.
class WriteBackTexts
{
public:
    // The text to run for `sql`: `sql` itself for anything but an INSERT or an UPDATE, and for
    // one the rewrite cannot give as a single statement.
    const QString &text(const QString &sql, const rewrite::Schema *schema);
    void clear();

private:
    QHash<QString, QString> m_texts;
    // The text last asked for: a recordset's INSERT, row after row, is found without hashing.
    QString m_lastSql;
    QString m_lastText;
};

} // namespace ado::sqlite
