#include "platform/ado/sqlite/rewrite/typedexpressions.h"

// Function calls, CONVERT and CAST: their types and what SQLite runs for them.

#include "platform/ado/sqlite/rewrite/typedexpressions_helpers.h"

namespace ado::rewrite {

TypedExpressions::Operand TypedExpressions::convertCall(int k, int close)
{
    // CONVERT(type[(n[,m])], value[, style])
    const int type = k + 2;
    int typeEnd = type;
    if (m_s.kindAt(type + 1) == TokenKind::Open && m_s.match(type + 1) > type)
        typeEnd = m_s.match(type + 1);
    else if (m_s.isWord(type, u"DOUBLE") && m_s.isWord(type + 1, u"PRECISION"))
        typeEnd = type + 1;
    if (m_s.kindAt(type) != TokenKind::Word && m_s.kindAt(type) != TokenKind::QuotedName)
        return Operand{k, close, SqlType()};
    if (m_s.kindAt(typeEnd + 1) != TokenKind::Comma) {
        range(k + 2, close - 1);
        return Operand{k, close, SqlType()};
    }
    QString name;
    for (QChar c : m_s.sourceBetween(type, typeEnd)) {
        if (!c.isSpace() && c != u'[' && c != u']')
            name += c.toUpper();
    }
    name = canonicalTypeName(name);
    std::vector<Operand> args;
    range(typeEnd + 2, close - 1, &args);
    SqlType target = SqlType::fromDeclaration(name);
    if (target.isText() && typeEnd == type)
        target.length = 30;
    m_s.replace(k, QStringLiteral("kq_convert"));
    m_s.replace(type, u'\'' + name + u'\'');
    if (typeEnd > type)
        m_s.drop(type + 1, typeEnd);
    if (!args.empty()) {
        // A style names how the text reads (101 month first, 103 day first...): the engine's
        // conversion reads it so; without one it is a date literal like any other.
        const bool styled = args.size() > 1
            && !(args[1].valid() && m_s.isKeyword(args[1].first, Keyword::Null));
        if (target.isDate() && !styled)
            markLiteral(args[0], DateContext);
        if (args[0].type.known() && args.size() <= 2) {
            const Operand &lastArg = args.back();
            const QString suffix = (args.size() == 1 ? QStringLiteral(", NULL, '")
                                                     : QStringLiteral(", '"))
                + args[0].type.name() + u'\'';
            if (lastArg.valid())
                m_s.append(lastArg.last, suffix);
            if (name == u"NVARCHAR" && args.size() == 1 && lastArg.valid())
                nvarcharOfName(k, args[0], suffix);
        }
    }
    return Operand{k, close, target};
}

TypedExpressions::Operand TypedExpressions::castCall(int k, int close)
{
    // CAST(value AS type)
    int as = -1;
    for (int j = k + 2; j < close; ++j) {
        if (m_s.kindAt(j) == TokenKind::Open && m_s.match(j) > j)
            j = m_s.match(j);
        else if (m_s.isKeyword(j, Keyword::As))
            as = j;
    }
    if (as < 0 || as + 1 >= close) {
        range(k + 2, close - 1);
        return Operand{k, close, SqlType()};
    }
    QString name;
    for (QChar c : m_s.sourceBetween(as + 1, close - 1)) {
        if (!c.isSpace() && c != u'[' && c != u']')
            name += c.toUpper();
    }
    name = canonicalTypeName(name);
    const Operand value = expression(k + 2, as - 1);
    if (!value.valid() || value.last != as - 1)
        range(value.valid() ? value.last + 1 : k + 2, as - 1);
    SqlType target = SqlType::fromDeclaration(name);
    if (target.isText() && !name.contains(u'('))
        target.length = 30;
    if (target.isDate())
        markLiteral(value, DateContext);
    m_s.replace(k, QStringLiteral("kq_convert"));
    m_s.append(k + 1, u'\'' + name + QStringLiteral("', "));
    m_s.drop(as, close - 1);
    if (value.valid() && value.last == as - 1 && value.type.known()) {
        const QString suffix = QStringLiteral(", NULL, '") + value.type.name() + u'\'';
        m_s.append(as - 1, suffix);
        if (name == u"NVARCHAR")
            nvarcharOfName(k, value, suffix);
    }
    return Operand{k, close, target};
}

TypedExpressions::Operand TypedExpressions::call(int k, int hi)
{
    const int open = k + 1;
    const int close = m_s.match(open);
    const QStringView name = m_s.textAt(k);
    if (m_s.isKeyword(k, Keyword::Convert))
        return convertCall(k, close);
    if (name.compare(u"CAST", Qt::CaseInsensitive) == 0)
        return castCall(k, close);
    Q_UNUSED(hi);
    std::vector<Operand> args;
    // SUM(DISTINCT x): typed by x
    range(m_s.isKeyword(open + 1, Keyword::Distinct) ? open + 2 : open + 1, close - 1, &args);
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : Operand(); };
    auto argType = [&args](size_t i) { return i < args.size() ? args[i].type : SqlType(); };
    Operand out{k, close, SqlType()};
    if (oneOf(name, {u"GETDATE", u"GETUTCDATE", u"SYSDATETIME"})) {
        out.type = SqlType::of(SqlType::DateTime);
    } else if (m_s.isKeyword(k, Keyword::Dateadd)) {
        markLiteral(arg(2), DateContext);
        out.type = argType(2).isDate() ? argType(2) : SqlType::of(SqlType::DateTime);
        // the engine keeps a type other than DATETIME when it is named
        if (out.type.kind != SqlType::DateTime && arg(2).valid() && args.size() == 3)
            m_s.append(arg(2).last, QStringLiteral(", '%1'").arg(out.type.name()));
    } else if (m_s.isKeyword(k, Keyword::Datediff)) {
        markLiteral(arg(1), DateContext);
        markLiteral(arg(2), DateContext);
        out.type = kInteger;
    } else if (m_s.isKeyword(k, Keyword::Datepart)) {
        markLiteral(arg(1), DateContext);
        out.type = kInteger;
    } else if (m_s.isKeyword(k, Keyword::Datename)) {
        markLiteral(arg(1), DateContext);
        out.type = SqlType::of(SqlType::NText, 30);
    } else if (oneOf(name, {u"YEAR", u"MONTH", u"DAY"})) {
        markLiteral(arg(0), DateContext);
        out.type = kInteger;
    } else if (const Schema::Function *f = m_scope.schema() ? m_scope.schema()->function(name)
                                                            : nullptr) {
        for (qsizetype i = 0; i < f->arguments.size(); ++i) {
            if (f->arguments[i].isDate())
                markLiteral(arg(size_t(i)), DateContext);
        }
        out.type = f->result;
    } else if (oneOf(name, {u"LEN", u"CHARINDEX", u"PATINDEX", u"COUNT", u"ISNUMERIC",
                            u"ISDATE", u"ASCII", u"UNICODE", u"DATALENGTH"})) {
        out.type = kInteger;
        if (m_s.isKeyword(open + 1, Keyword::Distinct))
            collateComputed(arg(0));  // COUNT(DISTINCT UPPER(x)): values equal by the collation
        if (name.compare(u"DATALENGTH", Qt::CaseInsensitive) == 0 && args.size() == 1) {
            m_s.replace(k, QStringLiteral("kq_datalength"));
            const SqlType t = argType(0);
            if (arg(0).valid())
                m_s.append(arg(0).last, QStringLiteral(", '%1'")
                                            .arg(t.known() ? t.name() : QStringLiteral("")));
        }
    } else if (oneOf(name, {u"COUNT_BIG"})) {
        m_s.replace(k, QStringLiteral("COUNT"));
        out.type = SqlType::of(SqlType::BigInt);
    } else if (oneOf(name, {u"SUM", u"AVG"})) {
        const SqlType t = argType(0);
        const bool avg = name.compare(u"AVG", Qt::CaseInsensitive) == 0;
        if (t.isExact() && !m_s.isKeyword(open + 1, Keyword::Distinct))
            m_s.replace(k, avg ? QStringLiteral("kq_avg") : QStringLiteral("kq_sum"));
        if (t.kind == SqlType::Decimal)
            out.type = SqlType::of(SqlType::Decimal, 38, avg ? qMax(6, t.scale) : t.scale);
        // the average's places are its type's, whatever the values stored hold
        if (avg && t.kind == SqlType::Decimal && !m_s.isKeyword(open + 1, Keyword::Distinct)
            && args.size() == 1 && arg(0).valid())
            m_s.append(arg(0).last, QStringLiteral(", %1").arg(out.type.scale));
        else if (t.kind == SqlType::Money)
            out.type = SqlType::of(SqlType::Money, 19, 4);
        else if (t.kind == SqlType::Bit || t.kind == SqlType::Integer)
            out.type = kInteger;  // tinyint and smallint add up as int
        else
            out.type = numeric(t);
        out.number = !out.type.known();
        if (isWholeNumber(t) && avg) {
            m_s.replace(k, QStringLiteral("kq_iavg"));  // the integer, as SQL Server averages
        } else if (t.kind == SqlType::Integer && !m_s.isWord(close + 1, u"OVER")) {
            // the total must stay within int (8115)
            m_s.prepend(k, QStringLiteral("kq_whole("));
            m_s.append(close, QStringLiteral(", 'INT')"));
        }
    } else if (oneOf(name, {u"MIN", u"MAX"})) {
        out.type = argType(0);
        // the least text by the collation, which the result then carries
        collateComputed(arg(0));
        if (arg(0).valid() && m_collated.count({arg(0).first, arg(0).last}))
            settle(out);
    } else if (oneOf(name, {u"ABS", u"ROUND", u"CEILING", u"FLOOR", u"SIGN"})) {
        out.type = numeric(argType(0));
        out.number = !out.type.known();
        if (oneOf(name, {u"ABS"}) && !arg(0).number)
            checkWhole(k, close, out.type);
        // ROUND keeps its decimal's type: a carry past its digits is an overflow (8115), as
        // ROUND(748.58, -3) is on decimal(5,2)
        if (out.type.kind == SqlType::Decimal && oneOf(name, {u"ROUND"})
            && (args.size() == 2 || args.size() == 3) && args.back().valid()) {
            m_s.replace(k, QStringLiteral("kq_round"));
            const int whole = out.type.length - out.type.scale;
            m_s.append(args.back().last, args.size() == 2 ? QStringLiteral(", 0, %1").arg(whole)
                                                          : QStringLiteral(", %1").arg(whole));
        }
    } else if (m_s.isKeyword(k, Keyword::Isnull) || oneOf(name, {u"NULLIF"})) {
        out.type = argType(0).known() ? argType(0) : argType(1);
        if (argType(0).isDate())
            markLiteral(arg(1), DateContext);
        // NULLIF compares its texts as '=' does: by the collation
        if (!m_s.isKeyword(k, Keyword::Isnull) && args.size() == 2 && arg(0).valid()
            && (argType(0).isText() || argType(1).isText()))
            collate(arg(0));
        // ISNULL has its first argument's type: the replacement is converted to it
        if (m_s.isKeyword(k, Keyword::Isnull) && args.size() == 2 && arg(1).valid()
            && replacementConverts(argType(0), argType(1)))
            m_s.append(arg(1).last, QStringLiteral(", '%1'").arg(argType(0).name()));
    } else if (oneOf(name, {u"COALESCE"})) {
        // the type of highest precedence among the arguments; a text among numbers converts
        // to it, as among CASE's results (COALESCE is one)
        bool allNull = !args.empty();
        for (const Operand &a : args) {
            out.type = out.type.known() ? dominant(out.type, a.type) : a.type;
            allNull = allNull && a.valid() && a.first == a.last
                && m_s.isKeyword(a.first, Keyword::Null);
        }
        convertTextBranches(out.type, args);
        if (allNull && !m_refusal) {
            m_refusal = 4127;
            m_refusalText = QStringLiteral("At least one of the arguments to COALESCE must be "
                                           "an expression that is not the NULL constant.");
        }
    } else if (m_s.isKeyword(k, Keyword::Left) || m_s.isKeyword(k, Keyword::Right)
               || oneOf(name, {u"SUBSTRING", u"LTRIM", u"RTRIM", u"UPPER", u"LOWER", u"REPLACE",
                               u"STUFF", u"REVERSE"})) {
        out.type = argType(0).kind == SqlType::NText ? argType(0)
                                                      : SqlType::of(SqlType::Text, 8000);
    } else if (oneOf(name, {u"SPACE", u"REPLICATE", u"STR", u"CHAR"})) {
        out.type = SqlType::of(SqlType::Text, 8000);
    } else if (oneOf(name, {u"NCHAR"})) {
        out.type = SqlType::of(SqlType::NText, 1);
    } else if (m_s.isKeyword(k, Keyword::ScopeIdentity)) {
        out.type = kIdentity;
    }
    return out;
}

} // namespace ado::rewrite
