#include "platform/mail/headerencoding.h"

#include <QLocale>
#include <QUrl>
#include <QUuid>

namespace smtp {

namespace {

// The text's characters, a surrogate pair kept together.
QStringList characters(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out << text.mid(i, 2);
            ++i;
        } else {
            out << QString(text.at(i));
        }
    }
    return out;
}

constexpr int MaxLine = 78;

// A header built piece by piece, broken before a piece's blank where the line would pass
// MaxLine characters.
class HeaderLines
{
public:
    explicit HeaderLines(const QByteArray &name)
        : m_out(name + ':')
        , m_column(int(m_out.size()))
    {
    }
    void add(const QByteArray &blank, const QByteArray &piece)
    {
        if (!blank.isEmpty() && m_column + blank.size() + piece.size() > MaxLine) {
            m_out += "\r\n";
            m_column = 0;
        }
        m_out += blank + piece;
        m_column += int(blank.size() + piece.size());
    }
    int column() const { return m_column; }
    QByteArray text() const { return m_out; }

private:
    QByteArray m_out;
    int m_column = 0;
};

// RFC 2047 encoded words for `text`, the first after `blank`, each as long as its line allows
// and never cutting a character.
void addEncodedWords(HeaderLines &lines, const QByteArray &blank, const QString &text)
{
    static const int frame = int(qstrlen("=?UTF-8?B?") + qstrlen("?="));
    const auto bytesFitting = [](int column, int blankSize) {
        const int room = MaxLine - column - blankSize - frame;
        return qMin(45, qMax(0, room / 4 * 3));
    };
    const QStringList chars = characters(text);
    QByteArray separator = blank;
    for (qsizetype i = 0; i < chars.size();) {
        int limit = bytesFitting(lines.column(), int(separator.size()));
        if (limit < chars.at(i).toUtf8().size())
            limit = bytesFitting(0, int(separator.size())); // the word opens the next line
        QByteArray chunk;
        while (i < chars.size()) {
            const QByteArray bytes = chars.at(i).toUtf8();
            if (!chunk.isEmpty() && chunk.size() + bytes.size() > limit)
                break;
            chunk += bytes;
            ++i;
        }
        lines.add(separator, "=?UTF-8?B?" + chunk.toBase64() + "?=");
        separator = " ";
    }
}

} // namespace

QByteArray wireAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    const qsizetype at = trimmed.lastIndexOf(u'@');
    if (at < 0)
        return trimmed.toUtf8();
    return trimmed.left(at).toUtf8() + "@" + QUrl::toAce(trimmed.mid(at + 1));
}

QByteArray angleAddress(const QString &address)
{
    return "<" + wireAddress(address) + ">";
}

QByteArray messageId(const QString &from)
{
    QByteArray domain = QUrl::toAce(from.trimmed().section(u'@', -1));
    if (domain.isEmpty())
        domain = "localhost";
    return "<" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain + ">";
}

bool plainAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

bool needsEncoding(const QString &text)
{
    return !plainAscii(text) || text.contains(QStringLiteral("=?"));
}

QByteArray encodedWords(const QString &text)
{
    QByteArrayList words{QByteArray()};
    for (const QString &c : characters(text)) {
        const QByteArray bytes = c.toUtf8();
        if (!words.last().isEmpty() && words.last().size() + bytes.size() > 45)
            words.append(QByteArray());
        words.last() += bytes;
    }
    QByteArrayList out;
    for (const QByteArray &w : words)
        out << "=?UTF-8?B?" + w.toBase64() + "?=";
    return out.join("\r\n ");
}

QByteArray addressHeader(const QByteArray &name, const QStringList &addresses)
{
    HeaderLines lines(name);
    for (qsizetype i = 0; i < addresses.size(); ++i)
        lines.add(" ", angleAddress(addresses.at(i)) + (i + 1 < addresses.size() ? "," : ""));
    return lines.text();
}

QByteArray quotedString(const QString &ascii)
{
    QByteArray out = "\"";
    for (char c : ascii.toLatin1()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Quoted when plain ASCII and short, otherwise RFC 2231's UTF-8 percent form, cut between whole
// characters into numbered sections so that no line grows long (a reader decodes each section
// on its own).
QByteArray dispositionFilename(const QString &name)
{
    if (!needsEncoding(name) && name.size() < 60)
        return "filename=" + quotedString(name);
    const int sectionSize = 60;
    QByteArrayList sections{QByteArray()};
    for (const QString &c : characters(name)) {
        const QByteArray encoded = QUrl::toPercentEncoding(c, "!#$&+^`|~");
        if (!sections.last().isEmpty() && sections.last().size() + encoded.size() > sectionSize)
            sections.append(QByteArray());
        sections.last() += encoded;
    }
    if (sections.size() == 1)
        return "filename*=UTF-8''" + sections.first();
    QByteArray out;
    for (qsizetype i = 0; i < sections.size(); ++i)
        out += (i ? ";\r\n filename*" : "filename*") + QByteArray::number(i) + "*="
            + (i ? "" : "UTF-8''") + sections.at(i);
    return out;
}

QByteArray dateHeader(const QDateTime &moment)
{
    const int offset = moment.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return QLocale::c().toString(moment, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + zone.toLatin1();
}

// Encoded here rather than by curl so that the message's size is known and a message handed
// over whole can be told.
QByteArray quotedPrintable(const QByteArray &text)
{
    QByteArray out;
    int column = 0;
    const auto put = [&](const QByteArray &piece) {
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    };
    const auto lineEndAt = [&](qsizetype i) {
        return i >= text.size() || (text.at(i) == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar c = uchar(text.at(i));
        if (c == '\r' && lineEndAt(i)) {
            out += "\r\n";
            column = 0;
            ++i;
        } else if ((c == ' ' || c == '\t') && !lineEndAt(i + 1)) {
            put(QByteArray(1, char(c)));
        } else if (c >= 33 && c <= 126 && c != '=') {
            put(QByteArray(1, char(c)));
        } else {
            put("=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
        }
    }
    return out;
}

QByteArray foldedHeader(const QByteArray &name, const QString &text)
{
    // Words with the blanks before them; a word that cannot go as it is becomes encoded words,
    // and so does the blank between two such words (a reader drops blanks between encoded
    // words).
    struct Word
    {
        QString blank;
        QString text;
        bool encoded = false;
    };
    QList<Word> words;
    QString blank;
    QString current;
    const auto close = [&] {
        if (current.isEmpty())
            return;
        const bool encoded = needsEncoding(current) || current.size() > MaxLine - 2;
        if (encoded && !words.isEmpty() && words.last().encoded)
            words.last().text += blank + current;
        else
            words.append({blank, current, encoded});
        blank.clear();
        current.clear();
    };
    for (QChar c : text) {
        if (c == u' ' || c == u'\t') {
            close();
            blank += c;
        } else {
            current += c;
        }
    }
    close();

    if (words.isEmpty())
        return name + ": "; // "Subject:" alone would ask curl to leave the header out
    HeaderLines lines(name);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray separator = i == 0 || words.at(i).blank.isEmpty()
            ? QByteArray(" ")
            : words.at(i).blank.toLatin1();
        if (words.at(i).encoded)
            addEncodedWords(lines, separator, words.at(i).text);
        else
            lines.add(separator, words.at(i).text.toLatin1());
    }
    return lines.text();
}

} // namespace smtp
