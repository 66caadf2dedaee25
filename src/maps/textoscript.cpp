/*
 * Prepares texts for the generated map pages, for script strings, HTML or plain one-line text. The
 * functions share no state and return new strings, so callers chain them; where a text is HTML
 * inside a script string, textoHtml must come before textoScript.
 */
#include "maps/textoscript.h"

#include <QUrl>

namespace mapas {

namespace {

// The characters Windows-1252 holds above 0x7F.
bool en1252(char16_t c)
{
    // From 0xA0 to 0xFF, Windows-1252 matches Unicode; the table holds the characters it places
    // between 0x80 and 0x9F.
    if (c >= 0xA0 && c <= 0xFF)
        return true;
    static const char16_t extra[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                     0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                     0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    for (char16_t e : extra) {
        if (e == c)
            return true;
    }
    return false;
}

} // namespace

QString textoScript(const QString &texto, QChar comilla)
{
    QString out;
    out.reserve(texto.size() + 8);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c == u'\\' || c == comilla.unicode()) {
            out += u'\\';
            out += QChar(c);
        } else if (c == u'\r') {
            // CR LF counts as one line break, so "a\r\nb" gives "a b" with a single blank.
            if (i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            out += u' ';
        } else if (c == u'\n') {
            out += u' ';
        } else if (c == u'<' || c == u'>' || c == u'&') {
            // The three characters always give two hex digits, as \x needs: "<" becomes \x3C.
            out += QStringLiteral("\\x") + QString::number(int(c), 16).toUpper();
        } else if (c < 0x20 || (c >= 0x7F && !en1252(c))) {
            out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QChar(u'0'));
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString elementoScriptApi(const QString &direccion, const QString &clave, const QString &idioma)
{
    const auto parametro = [](const QString &valor) {
        // Percent-encoding keeps a "&" or "=" in the value from starting another parameter.
        return QString::fromLatin1(QUrl::toPercentEncoding(valor)).toHtmlEscaped();
    };
    QString src = direccion.toHtmlEscaped() + QStringLiteral("?file=api&amp;v=3.x&amp;key=")
                  + parametro(clave);
    if (!idioma.isEmpty())
        src += QStringLiteral("&amp;language=") + parametro(idioma);
    return QStringLiteral("<script src=\"") + src
           + QStringLiteral("\" type=\"text/javascript\"></script>");
}

QString textoHtml(const QString &texto)
{
    QString out;
    out.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString recortaBlancos(const QString &texto)
{
    qsizetype a = 0;
    qsizetype b = texto.size();
    while (a < b && texto.at(a) == u' ')
        ++a;
    while (b > a && texto.at(b - 1) == u' ')
        --b;
    // For "  a b " the bounds are 2 and 5, giving "a b"; a text of blanks only gives an empty one.
    return texto.mid(a, b - a);
}

QString LimpiaTexto(const QString &texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            out += u' ';
        else if (c.unicode() >= 0x20)
            out += c;
    }
    return out;
}

} // namespace mapas
