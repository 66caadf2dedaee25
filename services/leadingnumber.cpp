/*
 * Converts between numbers and plain text without regard to regional settings.
 */
#include "services/leadingnumber.h"

double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i].isDigit() && text[i].unicode() < 128) {
            digits = true;
        } else if (text[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // An exponent only when digits follow it.
    if (digits && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        if (j < text.size() && text[j].isDigit()) {
            while (j < text.size() && text[j].isDigit())
                ++j;
            i = j;
        }
    }
    if (!digits)
        return 0;
    return text.mid(start, i - start).toDouble();
}

QString plainNumber(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". From 1e15 up the
    // text takes exponent form, "1e+15".
    return QString::number(value, 'g', 15);
}
