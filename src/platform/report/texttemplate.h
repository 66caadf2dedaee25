#pragma once

#include "platform/report/fieldref.h"

#include <QList>
#include <QString>

#include <vector>

namespace report {

// The text of a report object: literal text with {TABLE.COLUMN} fields, {@Formula} names and
// the page values {#Page}, {#Pages} and {#Date}.
class TextTemplate
{
public:
    struct Piece
    {
        enum Kind { Literal, Field, Formula, Page, Pages, Date };
        Kind kind = Literal;
        QString text; // the literal, or the formula's name
        FieldRef field;
    };

    // Throws ErrUnknownField for a brace that is none of the forms above.
    static TextTemplate parse(const QString &text);

    const std::vector<Piece> &pieces() const { return m_pieces; }
    bool isEmpty() const { return m_pieces.empty(); }
    // The one field when the text is nothing but that field (its value keeps its type).
    const FieldRef *soleField() const;
    bool uses(Piece::Kind kind) const;

private:
    std::vector<Piece> m_pieces;
};

} // namespace report
