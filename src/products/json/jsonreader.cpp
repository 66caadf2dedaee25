#include "products/json/jsonreader.h"

#include "products/json/jsondictionary.h"
#include "products/json/jsonlist.h"
#include "products/json/stringbuilder.h"
#include "errors/runtimeerror.h"

namespace {

QString g_errors;

// Nesting beyond this is the stack-space failure, long before the real stack runs out.
constexpr int maxDepth = 256;

// A line shows at most this much of the text it is about, and the error text stops growing past
// its limit: a malformed answer of any size costs time and memory in proportion to its length.
constexpr int contextLength = 20;
constexpr qsizetype maxErrorText = 64 * 1024;

constexpr int none = -1; // the character outside the text

// One parse. Positions are 1-based, as the family's reader counts them. A run-time failure is
// held in `failure` (its error number) rather than thrown: readers that raise return false, and
// a failure stays pending after the object or list that met it has ended, so that every
// enclosing object and list adds its own line and ends too.
class Reader
{
public:
    explicit Reader(const QString &text)
        : m_text(reinterpret_cast<const char16_t *>(text.utf16())), m_length(int(text.size()))
    {
    }

    JsonValue parse();

private:
    int at(int position) const
    {
        return position >= 1 && position <= m_length ? m_text[position - 1] : none;
    }
    bool within() const { return m_pos >= 1 && m_pos <= m_length; }
    QString mid(int position, int count) const;
    void addLine(const QString &line)
    {
        if (g_errors.size() + line.size() + 2 <= maxErrorText)
            g_errors += line + QStringLiteral("\r\n");
    }
    bool raise(int number)
    {
        m_failure = number;
        return false;
    }
    QString failureText() const { return runtimeerror::description(m_failure); }

    void skipBlanks();
    bool readValue(JsonValue &out);
    bool nextMember(char16_t closing);
    bool readObject(JsonValue &out);
    bool readArray(JsonValue &out);
    QString readString();
    bool readNumber(JsonValue &out);
    JsonValue readBoolean();
    JsonValue readNull();
    QString readKey();
    bool startsWith(const char *word) const;
    void skipBadToken();

    const char16_t *m_text;
    int m_length;
    int m_pos = 1;
    int m_depth = 0;
    int m_failure = 0;
};

QString Reader::mid(int position, int count) const
{
    if (position < 1)
        position = 1;
    if (position > m_length || count <= 0)
        return QString();
    const int n = qMin(count, m_length - position + 1);
    return QString(reinterpret_cast<const QChar *>(m_text + position - 1), n);
}

bool Reader::startsWith(const char *word) const
{
    int p = m_pos;
    for (; *word; ++word, ++p) {
        if (at(p) != *word)
            return false;
    }
    return true;
}

JsonValue Reader::parse()
{
    g_errors.clear();
    skipBlanks();
    JsonValue result;
    switch (at(m_pos)) {
    case u'{':
        readObject(result);
        break;
    case u'[':
        readArray(result);
        break;
    default:
        g_errors = QStringLiteral("Invalid JSON");
        break;
    }
    return result;
}

void Reader::skipBlanks()
{
    bool slashPending = false;
    bool inComment = false;
    bool blockComment = false;
    while (within()) {
        const char16_t c = m_text[m_pos - 1];
        switch (c) {
        case u'\r':
        case u'\n':
            if (!blockComment) {
                slashPending = false;
                inComment = false;
            }
            break;
        case u'\t':
        case u' ':
        case u'(':
        case u')':
            break;
        case u'/':
            if (blockComment) {
                if (slashPending)
                    slashPending = inComment = blockComment = false;
            } else if (slashPending) {
                slashPending = false;
                inComment = true;
            } else {
                slashPending = true;
                inComment = false;
            }
            break;
        case u'*':
            if (slashPending) {
                slashPending = false;
                inComment = true;
                blockComment = true;
            } else {
                slashPending = true;
            }
            break;
        default:
            if (!inComment)
                return;
            break;
        }
        ++m_pos;
    }
}

bool Reader::readValue(JsonValue &out)
{
    skipBlanks();
    switch (at(m_pos)) {
    case u'{':
        return readObject(out);
    case u'[':
        return readArray(out);
    case u'"':
    case u'\'':
        out = JsonValue(readString());
        return true;
    case u't':
    case u'f':
        out = readBoolean();
        return true;
    case u'n':
        out = readNull();
        return true;
    default:
        return readNumber(out);
    }
}

// The steps every member or item starts with: a closing character ends the object or list, a
// comma is passed over, the end of the text ends it with the "Missing" line.
bool Reader::nextMember(char16_t closing)
{
    skipBlanks();
    const int c = at(m_pos);
    if (c == closing) {
        ++m_pos;
        return false;
    }
    if (c == u',') {
        ++m_pos;
        skipBlanks();
    } else if (!within()) {
        addLine(QStringLiteral("Missing '") + QChar(closing) + QStringLiteral("': ")
                + mid(m_length - contextLength + 1, contextLength));
        return false;
    }
    return true;
}

bool Reader::readObject(JsonValue &out)
{
    if (m_depth >= maxDepth)
        return raise(runtimeerror::OutOfStackSpace);
    ++m_depth;
    auto dictionary = std::make_shared<JsonDictionary>();
    out = JsonValue(dictionary);
    skipBlanks();
    ++m_pos; // the "{"
    while (nextMember(u'}')) {
        const QString key = readKey();
        m_failure = 0;
        JsonValue value;
        if (!readValue(value)) {
            addLine(failureText() + QStringLiteral(": ") + key);
            break;
        }
        if (!dictionary->add(key, std::move(value)))
            m_failure = runtimeerror::DuplicateKey;
        if (m_failure != 0) {
            addLine(failureText() + QStringLiteral(": ") + key);
            break;
        }
    }
    --m_depth;
    return true;
}

bool Reader::readArray(JsonValue &out)
{
    if (m_depth >= maxDepth)
        return raise(runtimeerror::OutOfStackSpace);
    ++m_depth;
    auto list = std::make_shared<JsonList>();
    out = JsonValue(list);
    skipBlanks();
    ++m_pos; // the "["
    while (nextMember(u']')) {
        m_failure = 0;
        const int start = m_pos;
        JsonValue value;
        const bool read = readValue(value);
        if (read)
            list->append(std::move(value));
        if (!read || m_failure != 0) {
            addLine(failureText() + QStringLiteral(": ") + mid(m_pos, contextLength));
            break;
        }
        // An invalid true, false or null leaves the position on its token; it is read once.
        if (m_pos == start)
            skipBadToken();
    }
    --m_depth;
    return true;
}

void Reader::skipBadToken()
{
    while (within()) {
        const char16_t c = m_text[m_pos - 1];
        if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && !(c >= u'0' && c <= u'9')
            && c != u'_')
            break;
        ++m_pos;
    }
}

QString Reader::readString()
{
    skipBlanks();
    const char16_t delimiter = m_text[m_pos - 1];
    ++m_pos;
    // A string without escapes is taken in one piece.
    const int start = m_pos;
    int p = start;
    while (p <= m_length && m_text[p - 1] != delimiter && m_text[p - 1] != u'\\')
        ++p;
    if (p > m_length || m_text[p - 1] == delimiter) {
        m_pos = p <= m_length ? p + 1 : p;
        return QString(reinterpret_cast<const QChar *>(m_text + start - 1), p - start);
    }

    cStringBuilder builder;
    builder.Append(mid(start, p - start));
    m_pos = p;
    while (within()) {
        const char16_t c = m_text[m_pos - 1];
        if (c == u'\\') {
            ++m_pos;
            const int e = at(m_pos);
            char16_t unit = 0;
            bool simple = true;
            switch (e) {
            case u'"':
            case u'\\':
            case u'/':
            case u'\'':
                unit = char16_t(e);
                break;
            case u'b':
                unit = 8;
                break;
            case u'f':
                unit = 12;
                break;
            case u'n':
                unit = 10;
                break;
            case u'r':
                unit = 13;
                break;
            case u't':
                unit = 9;
                break;
            default:
                simple = false;
                break;
            }
            if (simple) {
                builder.Append(QString(QChar(unit)));
                ++m_pos;
            } else if (e == u'u') {
                ++m_pos;
                // As far as they are hexadecimal digits; none gives 0.
                uint code = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = at(m_pos + k);
                    int d;
                    if (h >= u'0' && h <= u'9')
                        d = h - u'0';
                    else if (h >= u'a' && h <= u'f')
                        d = h - u'a' + 10;
                    else if (h >= u'A' && h <= u'F')
                        d = h - u'A' + 10;
                    else
                        break;
                    code = code * 16 + uint(d);
                }
                builder.Append(QString(QChar(char16_t(code))));
                m_pos += 4;
            }
            // Any other character stays to be read as an ordinary one.
        } else if (c == delimiter) {
            ++m_pos;
            break;
        } else {
            int q = m_pos;
            while (q <= m_length && m_text[q - 1] != delimiter && m_text[q - 1] != u'\\')
                ++q;
            builder.Append(mid(m_pos, q - m_pos));
            m_pos = q;
        }
    }
    return builder.toString();
}

bool Reader::readNumber(JsonValue &out)
{
    skipBlanks();
    const int start = m_pos;
    while (within()) {
        const char16_t c = m_text[m_pos - 1];
        if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e'
              || c == u'E'))
            break;
        ++m_pos;
    }
    if (!within()) {
        out = JsonValue();
        return true;
    }
    ScaledDecimal number;
    const QStringView digits(reinterpret_cast<const QChar *>(m_text + start - 1), m_pos - start);
    switch (ScaledDecimal::parse(digits, number)) {
    case ScaledDecimal::ParseStatus::Ok:
        out = JsonValue(number);
        return true;
    case ScaledDecimal::ParseStatus::Overflow:
        return raise(runtimeerror::Overflow);
    case ScaledDecimal::ParseStatus::NotANumber:
        break;
    }
    return raise(runtimeerror::TypeMismatch);
}

JsonValue Reader::readBoolean()
{
    skipBlanks();
    if (startsWith("true")) {
        m_pos += 4;
        return JsonValue(true);
    }
    if (startsWith("false")) {
        m_pos += 5;
        return JsonValue(false);
    }
    addLine(QStringLiteral("Invalid Boolean at position ") + QString::number(m_pos)
            + QStringLiteral(" : ") + mid(m_pos, contextLength));
    return JsonValue(false);
}

JsonValue Reader::readNull()
{
    skipBlanks();
    if (startsWith("null")) {
        m_pos += 4;
        return JsonValue::null();
    }
    addLine(QStringLiteral("Invalid null value at position ") + QString::number(m_pos)
            + QStringLiteral(" : ") + mid(m_pos, contextLength));
    return JsonValue();
}

QString Reader::readKey()
{
    skipBlanks();
    // The usual "name": is taken in one piece.
    if (at(m_pos) == u'"') {
        int p = m_pos + 1;
        while (p <= m_length) {
            const char16_t c = m_text[p - 1];
            if (c == u'"' || c == u'\'' || c == u':' || c == u'\r' || c == u'\n' || c == u'\t'
                || c == u' ')
                break;
            ++p;
        }
        if (at(p) == u'"' && at(p + 1) == u':') {
            const QString key(reinterpret_cast<const QChar *>(m_text + m_pos), p - m_pos - 1);
            m_pos = p + 2;
            return key;
        }
    }

    bool inDouble = false;
    bool inSingle = false;
    QString key;
    while (within()) {
        const char16_t c = m_text[m_pos - 1];
        if (c == u'"' || c == u'\'') {
            bool &inside = c == u'"' ? inDouble : inSingle;
            ++m_pos;
            if (!inside) {
                inside = true;
            } else {
                skipBlanks();
                if (at(m_pos) != u':') {
                    addLine(QStringLiteral("Invalid Key at position ") + QString::number(m_pos)
                            + QStringLiteral(" : ") + key);
                    return key;
                }
                inside = false;
            }
        } else if (c == u':') {
            ++m_pos;
            if (!inDouble && !inSingle)
                return key;
            key += QChar(c);
        } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
            ++m_pos;
        } else {
            key += QChar(c);
            ++m_pos;
        }
    }
    return key;
}

} // namespace

JsonValue JsonDecodifica(const QString &text)
{
    Reader reader(text);
    return reader.parse();
}

QString JsonUltimosErrores()
{
    return g_errors;
}
