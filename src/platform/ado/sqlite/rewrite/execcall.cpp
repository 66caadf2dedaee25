#include "platform/ado/sqlite/rewrite/execcall.h"

#include <QStringList>

namespace ado::rewrite {

namespace {

QString valueText(const StatementText &s, int first, int last)
{
    if (first == last && s.kindAt(first) == TokenKind::NString)
        return s.textAt(first).sliced(1).toString();
    return s.sourceBetween(first, last).toString();
}

} // namespace

QString ExecCall::normalise(const StatementText &s, int nameAt)
{
    const int nameEnd = s.endOfName(nameAt);
    const QString name = s.bareNameAt(nameEnd - 1).toString();

    QStringList arguments;
    int k = nameEnd;
    while (k < s.size()) {
        int end = k;  // last position of this argument
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            end = s.match(k);
        while (end + 1 < s.size() && s.kindAt(end + 1) != TokenKind::Comma) {
            ++end;
            if (s.kindAt(end) == TokenKind::Open && s.match(end) > end)
                end = s.match(end);
        }
        if (s.kindAt(k) == TokenKind::Word && s.textAt(k).startsWith(u'@')
            && s.kindAt(k + 1) == TokenKind::Operator && s.textAt(k + 1) == u"=" && k + 2 <= end) {
            arguments << s.textAt(k).toString() + u'=' + valueText(s, k + 2, end);
        } else {
            arguments << valueText(s, k, end);
        }
        k = end + 2;  // past the comma
    }
    QString call = QStringLiteral("EXEC ") + name;
    if (!arguments.isEmpty())
        call += u' ' + arguments.join(QStringLiteral(", "));
    return call;
}

} // namespace ado::rewrite
