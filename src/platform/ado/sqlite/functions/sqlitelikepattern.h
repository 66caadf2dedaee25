#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ado::sqlite {

// A LIKE pattern read once, for a statement that tests it against many rows. One made of plain
// characters and "%" only (the usual search) is matched as pieces found in order in the folded
// text, which is what the general matcher decides for such a pattern; over an ASCII text, whose
// folding is ASCII lower case, that search runs on the UTF-8 bytes as stored. Any other pattern
// goes to the general matcher.
class LikePattern
{
public:
    LikePattern(const QString &source, char32_t escape);

    // Whether the UTF-8 text matches.
    bool matches(const char *utf8, int bytes) const;
    // Whether it matches with some of its trailing blanks left over past the pattern's end, as
    // SQL Server matches char and varchar values: 'ab   ' matches 'ab' and 'ab_', and a blank
    // the pattern asks for still takes one of the value's.
    bool matchesPastBlanks(const char *utf8, int bytes) const;
    char32_t escape() const { return m_escape; }

private:
    static QString fold(QString text);
    bool matchesFolded(QStringView text) const;
    bool matchesAscii(const char *utf8, int bytes) const;

    QString m_source;
    char32_t m_escape;
    bool m_simple = false;
    bool m_wildcard = false;
    bool m_anchoredStart = false;
    bool m_anchoredEnd = false;
    QList<QString> m_pieces;
    // The pieces as ASCII bytes; empty when a folded piece holds anything else, which no ASCII
    // text then contains.
    QList<QByteArray> m_asciiPieces;
    bool m_piecesAscii = false;
    // The most characters a text it matches can have (-1: no limit, a "%" stands in it), and
    // whether it ends with a "%", which takes any blanks after a match.
    int m_maxLength = -1;
    bool m_endsOpen = false;
};

} // namespace ado::sqlite
