/*
 * Checks the functions that join conditions to SQL statements and build LIKE patterns. They work
 * on text alone, so no database is needed. Each row of the table gives a statement, a condition
 * and the exact statement expected, down to spacing and case.
 */
#include "lookup/sentenciasql.h"

#include <gtest/gtest.h>

TEST(SentenciaSql, AddedConditionsGoInParenthesesBeforeTheTails)
{
    struct Caso
    {
        const char *sql;
        const char *condicion;
        const char *esperado;
    };
    // An existing condition is wrapped because AND binds tighter than OR: without parentheses, B =
    // 1 OR B = 2 AND X = 1 would let in rows with B = 1 whatever X is. Parentheses already in the
    // new condition stay, hence ((X = 1)), while a leading "where" is dropped. A blank condition
    // leaves the statement unchanged, and Twhere counts as a name, not as the keyword.
    const Caso casos[] = {
        {"SELECT A FROM T", "X = 1", "SELECT A FROM T WHERE (X = 1)"},
        {"SELECT A FROM T with(nolock) ", "X = 1", "SELECT A FROM T with(nolock) WHERE (X = 1)"},
        {"SELECT A FROM T WHERE B = 1 OR B = 2", "X = 1",
         "SELECT A FROM T WHERE (B = 1 OR B = 2) AND (X = 1)"},
        {"Select * from vt_e_mail order by razonsocial", " (X = 1) ",
         "Select * from vt_e_mail WHERE ((X = 1)) order by razonsocial"},
        {"SELECT A, COUNT(*) FROM T WHERE B = 1 GROUP BY A ORDER BY A", "A LIKE 'x%'",
         "SELECT A, COUNT(*) FROM T WHERE (B = 1) AND (A LIKE 'x%') GROUP BY A ORDER BY A"},
        // Sub-queries, quoted texts and bracketed names are passed over.
        {"SELECT A, (SELECT TOP 1 B FROM U WHERE U.A = T.A ORDER BY B) AS [order by] FROM T",
         "X = 1",
         "SELECT A, (SELECT TOP 1 B FROM U WHERE U.A = T.A ORDER BY B) AS [order by] FROM T "
         "WHERE (X = 1)"},
        {"SELECT A FROM T WHERE N = 'it''s where order by'", "X = 1",
         "SELECT A FROM T WHERE (N = 'it''s where order by') AND (X = 1)"},
        {"SELECT A FROM T", "  where X = 1", "SELECT A FROM T WHERE (X = 1)"},
        {"SELECT A FROM T ORDER BY A", "   ", "SELECT A FROM T ORDER BY A"},
        {"SELECT A FROM Twhere ORDER BY A", "X = 1", "SELECT A FROM Twhere WHERE (X = 1) ORDER BY A"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(lookup::agregaCondicion(QString::fromUtf8(c.sql), QString::fromUtf8(c.condicion)),
                  QString::fromUtf8(c.esperado))
            << c.sql;
    }
    EXPECT_EQ(lookup::unirCondiciones(QStringLiteral("A = 1 OR A = 2"),
                                      QStringLiteral("Dada_De_Baja = 0")),
              QStringLiteral("(A = 1 OR A = 2) AND (Dada_De_Baja = 0)"));
    // A blank side is left out, and the other comes back without parentheses.
    EXPECT_EQ(lookup::unirCondiciones(QStringLiteral(" "), QStringLiteral("B")),
              QStringLiteral("B"));
    // The text is trimmed, its quote doubled and a % put at the end. With false there is none at
    // the front, so the pattern matches beginnings.
    EXPECT_EQ(lookup::patronLike(QStringLiteral(" O'Brien "), false), QStringLiteral("'O''Brien%'"));
}
