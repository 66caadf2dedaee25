#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

#include "memorydatabase.h"
#include "rewritecorpus.h"

#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Creates, one complaint at a time, the tables and columns a statement names, until SQLite
// prepares it or reports something that is not a missing name.
class AdHocSchema
{
public:
    explicit AdHocSchema(const MemoryDatabase &db) : m_db(db) {}

    QString prepare(const QString &sql)
    {
        static const QRegularExpression noTable(QStringLiteral("^no such table: (.+)$"));
        static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
        static const QRegularExpression noColumnNamed(
            QStringLiteral("^table (\\S+) has no column named (.+)$"));
        for (int attempt = 0; attempt < 80; ++attempt) {
            const QString error = m_db.prepareError(sql);
            if (error.isEmpty())
                return error;
            QRegularExpressionMatch m;
            if ((m = noTable.match(error)).hasMatch()) {
                createTable(m.captured(1));
            } else if ((m = noColumnNamed.match(error)).hasMatch()) {
                addColumn(m.captured(1), m.captured(2));
            } else if ((m = noColumn.match(error)).hasMatch()) {
                const QString name = m.captured(1);
                const qsizetype dot = name.lastIndexOf(u'.');
                if (dot >= 0)
                    addColumn(tableOf(sql, name.left(dot)), name.mid(dot + 1));
                else
                    addToFirstTableWithout(sql, name);
            } else {
                return error;
            }
        }
        return QStringLiteral("too many missing names");
    }

private:
    void createTable(const QString &name)
    {
        m_db.run("CREATE TABLE " + quoted(name) + " (ad_hoc_key INTEGER)");
        m_tables << name;
    }

    bool addColumn(const QString &table, const QString &column)
    {
        return m_db.tryRun("ALTER TABLE " + quoted(table) + " ADD COLUMN " + quoted(column));
    }

    // An unqualified column goes to the last table the statement names that lacks it (the
    // innermost FROM, mostly); when that was the wrong one, the next complaint moves it on.
    void addToFirstTableWithout(const QString &sql, const QString &column)
    {
        QMap<qsizetype, QString> named;
        for (const QString &table : m_tables) {
            const QRegularExpression word("(?<![\\w$])" + QRegularExpression::escape(table)
                                              + "(?![\\w$])",
                                          QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = word.match(sql);
            if (m.hasMatch())
                named.insert(m.capturedStart(), table);
        }
        const QStringList byPosition = named.values();
        for (auto it = byPosition.crbegin(); it != byPosition.crend(); ++it) {
            if (addColumn(*it, column))
                return;
        }
    }

    // The table behind a qualifier: a table itself, or the alias that follows a table.
    QString tableOf(const QString &sql, const QString &qualifier) const
    {
        for (const QString &table : m_tables) {
            if (table.compare(qualifier, Qt::CaseInsensitive) == 0)
                return table;
            const QRegularExpression alias(
                QRegularExpression::escape(table) + "\\s+(AS\\s+)?"
                    + QRegularExpression::escape(qualifier) + "\\b",
                QRegularExpression::CaseInsensitiveOption);
            if (alias.match(sql).hasMatch())
                return table;
        }
        return m_tables.first();
    }

    const MemoryDatabase &m_db;
    QStringList m_tables;
};

// Texts the rewrite leaves for SQLite to refuse, as SQL Server features it cannot express.
bool refusedOnPurpose(const char *name)
{
    return qstrcmp(name, "top_other_percent_stays") == 0;
}

TEST(RewrittenCorpus, PreparesOnSqlite)
{
    for (const RewriteCase &c : rewriteCorpus()) {
        SCOPED_TRACE(c.name);
        MemoryDatabase db;
        AdHocSchema schema(db);
        // the texts the corpus expects, which the rewrite gives with the corpus's schema
        for (const QString &statement : c.sqlite) {
            if (statement.startsWith(QStringLiteral("EXEC ")))
                continue;  // the engine's own emulation
            const QString error = schema.prepare(statement);
            if (refusedOnPurpose(c.name))
                EXPECT_TRUE(error.contains(QStringLiteral("syntax error"))) << error.toStdString();
            else
                EXPECT_TRUE(error.isEmpty()) << error.toStdString() << "\n in: "
                                             << statement.toStdString();
        }
    }
}

} // namespace
