/*
 * Rewrites the + of SQL Server statements, which both adds and joins text, for an engine that
 * joins with ||. The scan cuts the tokens into chains of terms separated by + and -, working
 * through parentheses from the inside out so that a group's type is known before the chain around
 * it is judged. Each finished chain is read left to right: + becomes || beside text, stays beside
 * a number, and turns into a kq_add call when neither side's type can be told. All edits go into
 * the StatementText itself.
 */
#include "platform/ado/rewrite/concatenation.h"

#include "platform/ado/rewrite/texttype.h"

#include <vector>

namespace ado::rewrite {

namespace {

// A keyword normally ends a chain, but these also name functions. They count as operands only
// before an opening parenthesis, so LEFT(a, 3) is a term while the LEFT of LEFT JOIN is a break.
bool isFunctionKeyword(Keyword keyword)
{
    switch (keyword) {
    case Keyword::Convert:
    case Keyword::Isnull:
    case Keyword::Left:
    case Keyword::Right:
    case Keyword::Dateadd:
    case Keyword::Datediff:
    case Keyword::Datename:
    case Keyword::Datepart:
    case Keyword::ScopeIdentity:
        return true;
    default:
        return false;
    }
}

enum class ExprType { Unknown, Text, Number };

// Functions taken as numeric whatever their arguments. One in neither this list nor the text list,
// such as ISNULL, stays Unknown and is left to kq_add.
bool isNumberFunction(const StatementText &s, int k)
{
    static constexpr QStringView names[] = {u"LEN", u"CHARINDEX", u"COUNT", u"SUM", u"AVG",
                                            u"ABS", u"ROUND", u"YEAR", u"MONTH", u"DAY",
                                            u"DATEDIFF", u"DATEPART", u"SCOPE_IDENTITY"};
    for (QStringView name : names) {
        if (s.isWord(k, name))
            return true;
    }
    return false;
}

bool isTextFunction(const StatementText &s, int k)
{
    static constexpr QStringView names[] = {u"LEFT", u"RIGHT", u"SUBSTRING", u"LTRIM", u"RTRIM",
                                            u"UPPER", u"LOWER", u"REPLACE", u"SPACE",
                                            u"REPLICATE", u"STR", u"DATENAME"};
    for (QStringView name : names) {
        if (s.isWord(k, name))
            return true;
    }
    return false;
}

// Works on one statement for one pass. m_groupType is indexed by the token of an opening
// parenthesis and is filled by process before termType reads it.
class Chains
{
public:
    explicit Chains(StatementText &s) : m_s(s), m_groupType(s.size(), ExprType::Unknown) {}

    // Rewrites every chain in lo..hi; the type of the range when it is one expression.
    ExprType process(int lo, int hi)
    {
        std::vector<Term> terms;
        std::vector<int> ops;
        Term current;
        bool expectOperand = true;
        bool single = true;
        ExprType type = ExprType::Unknown;

        // A term that never got a first token is dropped, which leaves the counts uneven for
        // finishChain to notice.
        auto closeTerm = [&](int last) {
            if (current.first >= 0) {
                current.last = last;
                terms.push_back(current);
            }
            current = Term();
        };
        auto finishChain = [&](int last) {
            closeTerm(last);
            // A chain of n operators needs n + 1 terms. Something like "a +" before a comma has
            // one of each and is left untouched.
            if (!terms.empty() && terms.size() == ops.size() + 1)
                type = rewriteChain(terms, ops);
            else
                type = ExprType::Unknown;
            terms.clear();
            ops.clear();
            expectOperand = true;
        };
        auto startTerm = [&](int k) {
            if (current.first < 0)
                current.first = k;
            expectOperand = false;
        };

        int k = lo;
        while (k <= hi) {
            const TokenKind kind = m_s.kindAt(k);
            if (kind == TokenKind::Open) {
                const int m = m_s.match(k);
                // A parenthesis without a partner inside this range is treated as a break, so the
                // scan never runs past hi.
                if (m < 0 || m > hi) {
                    finishChain(k - 1);
                    single = false;
                    ++k;
                    continue;
                }
                // Function arguments pass through here too. In LEFT(a + b, 3) the term still
                // begins at LEFT, because first is set only when no token has opened it.
                m_groupType[k] = process(k + 1, m - 1);
                if (current.first < 0)
                    current.first = k;
                expectOperand = false;
                k = m + 1;
                continue;
            }
            if (kind == TokenKind::Word && m_s.at(k).keyword == Keyword::Case) {
                // The chains inside the CASE are rewritten on their own, and the whole expression
                // up to END then serves as a single term of the outer chain.
                const int end = endOfCase(k, hi);
                process(k + 1, end - 1);
                startTerm(k);
                k = end + 1;
                continue;
            }
            if (kind == TokenKind::Operator) {
                const QStringView op = m_s.textAt(k);
                if (op == u"+" || op == u"-") {
                    // In a + -1 the second operator arrives while an operand is expected, so it
                    // opens the term -1 instead of separating terms.
                    if (expectOperand) {
                        if (current.first < 0)
                            current.first = k;  // a sign belongs to its operand
                    } else {
                        closeTerm(k - 1);
                        ops.push_back(k);
                        expectOperand = true;
                    }
                } else if (op == u"*" || op == u"/" || op == u"%") {
                    // These bind tighter than +, so they extend the current term: a * b + c has
                    // the two terms a * b and c.
                    current.multiplicative = true;
                    expectOperand = true;
                } else {
                    // A comparison or other operator ends the chain, and the range no longer
                    // counts as one expression.
                    finishChain(k - 1);
                    single = false;
                }
                ++k;
                continue;
            }
            if (kind == TokenKind::Dot) {
                expectOperand = true;  // a.b continues the name
                ++k;
                continue;
            }
            if (kind == TokenKind::Word) {
                const Keyword keyword = m_s.at(k).keyword;
                const bool function = m_s.kindAt(k + 1) == TokenKind::Open;
                if (keyword == Keyword::None || keyword == Keyword::Null
                    || (function && isFunctionKeyword(keyword))) {
                    startTerm(k);
                } else {
                    finishChain(k - 1);
                    single = false;
                }
                ++k;
                continue;
            }
            if (kind == TokenKind::String || kind == TokenKind::NString
                || kind == TokenKind::Number || kind == TokenKind::QuotedName) {
                startTerm(k);
                ++k;
                continue;
            }
            finishChain(k - 1);  // comma, semicolon, stray parenthesis
            single = false;
            ++k;
        }
        // Closes the chain still open at the end. A range holding any break returns Unknown, as
        // its last chain does not speak for the whole.
        finishChain(hi);
        return single ? type : ExprType::Unknown;
    }

private:
    // Token positions, both inclusive; first stays -1 until the term has a token.
    struct Term
    {
        int first = -1;
        int last = -1;
        bool multiplicative = false;
    };

    // Position of the END that closes the CASE at k. Nested CASEs are counted and parenthesised
    // parts are skipped; without a matching END the result is hi + 1, which makes the caller take
    // the rest of the range.
    int endOfCase(int k, int hi) const
    {
        int depth = 0;
        for (int j = k; j <= hi; ++j) {
            if (m_s.kindAt(j) == TokenKind::Open && m_s.match(j) > j) {
                j = m_s.match(j);
                continue;
            }
            if (m_s.isKeyword(j, Keyword::Case))
                ++depth;
            else if (m_s.isKeyword(j, Keyword::End) && --depth == 0)
                return j;
        }
        return hi + 1;
    }

    // Judges a term by its form alone, so columns, variables, and qualified names come out
    // Unknown.
    ExprType termType(const Term &t) const
    {
        // Multiplication, division and remainder give a number whatever the operands look like.
        if (t.multiplicative)
            return ExprType::Number;
        int first = t.first;
        if (m_s.kindAt(first) == TokenKind::Operator)
            ++first;  // a sign: +x, -x
        const TokenKind kind = m_s.kindAt(first);
        if (first == t.last) {
            // A literal with a sign before it is not taken as text.
            if (kind == TokenKind::String || kind == TokenKind::NString)
                return first == t.first ? ExprType::Text : ExprType::Unknown;
            if (kind == TokenKind::Number || m_s.isWord(first, u"@@IDENTITY"))
                return ExprType::Number;
            return ExprType::Unknown;
        }
        // The group must span the whole term for its recorded type to apply.
        if (kind == TokenKind::Open)
            return m_s.match(first) == t.last ? m_groupType[first] : ExprType::Unknown;
        if (kind != TokenKind::Word || m_s.kindAt(first + 1) != TokenKind::Open
            || m_s.match(first + 1) != t.last)
            return ExprType::Unknown;
        // The token after the parenthesis is the target type: CONVERT(varchar(10), x) is text,
        // while a type that is not text leaves the term Unknown.
        if (m_s.isKeyword(first, Keyword::Convert))
            return isTextType(m_s.textAt(first + 2)) ? ExprType::Text : ExprType::Unknown;
        if (isTextFunction(m_s, first))
            return ExprType::Text;
        return isNumberFunction(m_s, first) ? ExprType::Number : ExprType::Unknown;
    }

    // Keeps arithmetic grouped before it is joined, whatever precedence the engine gives to ||.
    void wrap(int first, int last)
    {
        m_s.prepend(first, QStringLiteral("("));
        m_s.append(last, QStringLiteral(")"));
    }

    // Terms t0 op0 t1 op1 t2 ..., read left to right as SQL Server evaluates them; returns the
    // type of the whole chain.
    ExprType rewriteChain(const std::vector<Term> &terms, const std::vector<int> &ops)
    {
        // prefix is the type of everything read so far, and prefixNeedsWrap tells whether that
        // part is bare arithmetic. In 1 + 2 + 'a' the first + stays and sets the flag; the second
        // becomes || and the left part is wrapped, giving (1 + 2) || 'a'.
        ExprType prefix = termType(terms[0]);
        bool prefixNeedsWrap = terms[0].multiplicative;
        for (size_t i = 0; i < ops.size(); ++i) {
            const Term &right = terms[i + 1];
            const ExprType rightType = termType(right);
            if (m_s.textAt(ops[i]) != u"+") {
                prefix = ExprType::Number;  // a difference
                prefixNeedsWrap = true;
            } else if (prefix == ExprType::Text || rightType == ExprType::Text) {
                m_s.replace(ops[i], QStringLiteral("||"));
                if (prefixNeedsWrap)
                    wrap(terms[0].first, terms[i].last);
                if (right.multiplicative)
                    wrap(right.first, right.last);
                // Once text, the prefix stays text, so each later + in the chain becomes || until
                // a minus makes it a number again.
                prefix = ExprType::Text;
                prefixNeedsWrap = false;
            } else if (prefix == ExprType::Number || rightType == ExprType::Number) {
                prefix = ExprType::Number;
                prefixNeedsWrap = true;
            } else {
                // Two sides of unknown type (columns): decided on the values when it runs.
                m_s.prepend(terms[0].first, QStringLiteral("kq_add("));
                // The operator gives way to the comma between arguments. With three columns the
                // next step encloses this call, so a + b + c becomes kq_add(kq_add(a, b), c),
                // keeping the left-to-right order.
                m_s.drop(ops[i], ops[i]);
                m_s.append(terms[i].last, QStringLiteral(","));
                m_s.append(right.last, QStringLiteral(")"));
                prefix = ExprType::Unknown;
                prefixNeedsWrap = false;
            }
        }
        return prefix;
    }

    StatementText &m_s;
    std::vector<ExprType> m_groupType;
};

// A statement without + needs no edit, since minus signs matter only beside one.
bool hasPlus(const StatementText &s)
{
    for (int k = 0; k < s.size(); ++k) {
        if (s.kindAt(k) == TokenKind::Operator && s.textAt(k) == u"+")
            return true;
    }
    return false;
}

} // namespace

void Concatenation::apply(StatementText &s)
{
    if (s.size() == 0 || !hasPlus(s))
        return;
    // The returned type is of no use at statement level; only the edits count.
    Chains(s).process(0, s.size() - 1);
}

} // namespace ado::rewrite
