#include "products/productinfo/urlutility.h"

#include "platform/ado/exception.h"
#include "platform/text/textfile.h"

#include <QUrl>

namespace urlutility {

namespace {

bool unsafe(uchar c)
{
    if (c <= 0x20 || c >= 0x7F)
        return true;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
    case '[':
    case ']':
    case '%':
        return true;
    default:
        return false;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString URLEncode(const QString &text, bool plus)
{
    if (text.size() > MaxUrlLength) {
        throw ado::Exception(5, QStringLiteral("URL parameter too long"),
                             QStringLiteral("URLUtility.URLEncode"));
    }
    const QByteArray bytes = text::toWindows1252(text);
    QByteArray escaped;
    escaped.reserve(bytes.size() * 3 / 2);
    bool inQuery = false;
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if (c == '?' || c == '#')
            inQuery = true;
        if (!inQuery && unsafe(c)) {
            escaped += '%';
            escaped += QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        } else {
            escaped += ch;
        }
    }
    QString result = text::fromWindows1252(escaped);
    if (plus) {
        result.replace(u'+', QStringLiteral("%2B"));
        result.replace(u' ', u'+');
    }
    return result;
}

QString URLDecode(const QString &text, bool plus)
{
    QString source = text;
    if (plus)
        source.replace(u'+', u' ');
    const QByteArray bytes = text::toWindows1252(source);
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size() && hexValue(bytes[i + 1]) >= 0
            && hexValue(bytes[i + 2]) >= 0) {
            decoded += char(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
            i += 2;
        } else {
            decoded += bytes[i];
        }
    }
    return text::fromWindows1252(decoded);
}

QString pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), "."));
}

QString queryValue(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace urlutility
