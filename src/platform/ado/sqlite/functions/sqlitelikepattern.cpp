#include "platform/ado/sqlite/functions/sqlitelikepattern.h"

#include "platform/ado/sqlite/functions/sqlitecollation.h"
#include "platform/ado/sqlite/functions/sqlitelikematch.h"

#include <QStringList>

#include <string>
#include <string_view>

namespace ado::sqlite {

LikePattern::LikePattern(const QString &source, char32_t escape)
    : m_source(source)
    , m_escape(escape)
{
    m_maxLength = likeMaxLength(source, escape, &m_endsOpen);
    m_simple = true;
    for (const QChar c : source) {
        const char16_t u = c.unicode();
        if (u == u'_' || u == u'[' || (escape && u == escape))
            m_simple = false;
    }
    if (!m_simple)
        return;
    const QStringList parts = source.split(u'%');
    m_anchoredStart = !source.startsWith(u'%');
    m_anchoredEnd = !source.endsWith(u'%');
    m_wildcard = parts.size() > 1;
    m_piecesAscii = true;
    for (const QString &part : parts) {
        const QString folded = fold(part);
        m_pieces.append(folded);
        for (const QChar c : folded)
            m_piecesAscii = m_piecesAscii && c.unicode() < 0x80;
        m_asciiPieces.append(folded.toLatin1());
    }
}

QString LikePattern::fold(QString text)
{
    for (QChar &c : text)
        c = QChar(char16_t(foldCase(c.unicode())));
    return text;
}

bool LikePattern::matches(const char *utf8, int bytes) const
{
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    if (ascii && m_simple) {
        if (!m_piecesAscii)
            return false;
        return matchesAscii(utf8, bytes);
    }
    if (!m_simple)
        return likeMatch(m_source, QString::fromUtf8(utf8, bytes), m_escape);
    return matchesFolded(fold(QString::fromUtf8(utf8, bytes)));
}

bool LikePattern::matchesPastBlanks(const char *utf8, int bytes) const
{
    if (matches(utf8, bytes))
        return true;
    int body = bytes;
    while (body > 0 && utf8[body - 1] == ' ')
        --body;
    // a pattern ending in "%" that fails the whole text fails every shorter one too
    if (body == bytes || m_endsOpen)
        return false;
    int keep = bytes - body - 1;
    if (m_maxLength >= 0) {
        int characters = 0;  // of the text before its blanks: UTF-8 lead bytes
        for (int i = 0; i < body; ++i)
            characters += (static_cast<unsigned char>(utf8[i]) & 0xc0) != 0x80;
        keep = qMin(keep, m_maxLength - characters);
    }
    for (; keep >= 0; --keep) {
        if (matches(utf8, body + keep))
            return true;
    }
    return false;
}

bool LikePattern::matchesFolded(QStringView text) const
{
    if (!m_wildcard)
        return text == QStringView(m_pieces.first());
    qsizetype from = 0;
    const qsizetype last = m_pieces.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QStringView piece = m_pieces.at(i);
        if (i == 0 && m_anchoredStart) {
            if (!text.startsWith(piece))
                return false;
            from = piece.size();
        } else if (i == last && m_anchoredEnd) {
            return text.size() - piece.size() >= from && text.endsWith(piece);
        } else if (!piece.isEmpty()) {
            const qsizetype at = text.indexOf(piece, from);
            if (at < 0)
                return false;
            from = at + piece.size();
        }
    }
    return true;
}

// matchesFolded on bytes: the same steps, over the text in ASCII lower case.
bool LikePattern::matchesAscii(const char *utf8, int bytes) const
{
    thread_local std::string lower;
    lower.resize(size_t(bytes));
    for (int i = 0; i < bytes; ++i) {
        const char c = utf8[i];
        lower[size_t(i)] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    }
    const std::string_view text(lower);
    const auto pieceAt = [this](qsizetype i) {
        const QByteArray &p = m_asciiPieces.at(i);
        return std::string_view(p.constData(), size_t(p.size()));
    };
    if (!m_wildcard)
        return text == pieceAt(0);
    size_t from = 0;
    const qsizetype last = m_asciiPieces.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const std::string_view piece = pieceAt(i);
        if (i == 0 && m_anchoredStart) {
            if (text.substr(0, piece.size()) != piece)
                return false;
            from = piece.size();
        } else if (i == last && m_anchoredEnd) {
            return text.size() >= from + piece.size()
                && text.substr(text.size() - piece.size()) == piece;
        } else if (!piece.empty()) {
            const size_t at = text.find(piece, from);
            if (at == std::string_view::npos)
                return false;
            from = at + piece.size();
        }
    }
    return true;
}

} // namespace ado::sqlite
