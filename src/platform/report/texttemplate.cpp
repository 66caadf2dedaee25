#include "platform/report/texttemplate.h"

#include "platform/report/reporterror.h"

namespace report {

TextTemplate TextTemplate::parse(const QString &text)
{
    TextTemplate t;
    qsizetype i = 0;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            t.m_pieces.push_back({Piece::Literal, literal, {}});
        literal.clear();
    };
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0) {
            literal += text.mid(i);
            break;
        }
        literal += text.mid(i, open - i);
        const qsizetype close = text.indexOf(u'}', open);
        if (close < 0)
            fail(ErrUnknownField, QStringLiteral("Falta \"}\" en el texto \"%1\"").arg(text));
        const QString inner = text.mid(open + 1, close - open - 1).trimmed();
        flush();
        Piece p;
        if (inner.startsWith(u'@')) {
            p.kind = Piece::Formula;
            p.text = inner.mid(1).trimmed();
        } else if (inner.compare(u"#Page", Qt::CaseInsensitive) == 0) {
            p.kind = Piece::Page;
        } else if (inner.compare(u"#Pages", Qt::CaseInsensitive) == 0) {
            p.kind = Piece::Pages;
        } else if (inner.compare(u"#Date", Qt::CaseInsensitive) == 0) {
            p.kind = Piece::Date;
        } else {
            p.kind = Piece::Field;
            p.field = FieldRef::parse(inner);
            if (!p.field.isValid())
                fail(ErrUnknownField, QStringLiteral("El campo {%1} no es de la forma "
                                                     "{TABLA.COLUMNA}").arg(inner));
        }
        t.m_pieces.push_back(p);
        i = close + 1;
    }
    flush();
    return t;
}

const FieldRef *TextTemplate::soleField() const
{
    return m_pieces.size() == 1 && m_pieces.front().kind == Piece::Field ? &m_pieces.front().field
                                                                          : nullptr;
}

bool TextTemplate::uses(Piece::Kind kind) const
{
    for (const Piece &p : m_pieces)
        if (p.kind == kind)
            return true;
    return false;
}

} // namespace report
