#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace ado::rewrite {

// A SQL Server data type as the rewrite reasons about it: enough to follow the data type
// precedence and to tell the engine how to read and convert a value.
struct SqlType
{
    enum Kind : std::uint8_t {
        Unknown,
        Text,      // CHAR, VARCHAR, TEXT
        NText,     // NCHAR, NVARCHAR, NTEXT, SYSNAME
        Bit,
        Integer,   // TINYINT, SMALLINT, INT: length is the precision, 3, 5 or 10
        BigInt,
        Decimal,   // DECIMAL, NUMERIC (precision, scale)
        Money,     // MONEY, SMALLMONEY
        Float,     // FLOAT, REAL
        Date,
        SmallDateTime,
        DateTime,
        Binary,
    };

    Kind kind = Unknown;
    int length = 0;      // texts: characters, -1 for MAX; decimals: precision
    int scale = 0;
    bool small = false;  // SMALLMONEY
    bool fixed = false;  // CHAR, NCHAR: a text of its full length

    // "VARCHAR(15)", "NUMERIC(18,2)", "money", "DATETIME"...; Unknown for anything else.
    static SqlType fromDeclaration(QStringView declaration);
    static SqlType of(Kind kind, int length = 0, int scale = 0);

    bool known() const { return kind != Unknown; }
    bool isText() const { return kind == Text || kind == NText; }
    bool isDate() const { return kind == Date || kind == SmallDateTime || kind == DateTime; }
    bool isExact() const { return kind == Decimal || kind == Money; }
    bool isWhole() const { return kind == Bit || kind == Integer || kind == BigInt; }
    bool isNumber() const { return isWhole() || isExact() || kind == Float; }
    // The decimal(p, s) SQL Server reads a number of this type as in arithmetic with a decimal:
    // int is decimal(10,0), bigint (19,0), money (19,4); Unknown for anything else.
    SqlType asDecimal() const;
    // Position in SQL Server's data type precedence: the higher wins an implicit conversion.
    int precedence() const;
    // The type as SQL Server writes it: "MONEY", "DECIMAL(18,2)", "NVARCHAR(50)".
    QString name() const;

    bool operator==(const SqlType &o) const
    {
        return kind == o.kind && length == o.length && scale == o.scale && small == o.small
            && fixed == o.fixed;
    }
};

// The type that wins between two operands of a comparison, CASE's branches or a UNION's
// column: decimals widen to hold both (p = max(s1, s2) + max(p1 - s1, p2 - s2)).
SqlType dominant(const SqlType &a, const SqlType &b);

// The type of a op b for the arithmetic operators + - * / %, by SQL Server's precedence and its
// result precision and scale for decimals, capped at 38 digits with the scale it then keeps.
// Integers of any width give int (bigint with a bigint).
SqlType arithmetic(const SqlType &a, QChar op, const SqlType &b);

} // namespace ado::rewrite
