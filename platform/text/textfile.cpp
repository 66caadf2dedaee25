/*
 * Reads and writes Windows-1252 text as lists of lines. Reading accepts mixed line ends by
 * reducing them to LF, and writing always ends lines with CR LF.
 */
#include "platform/text/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace text {

QByteArray toWindows1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

QString fromWindows1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

QStringList readLines(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    QString content = fromWindows1252(file.readAll());
    // CR LF must go before the lone CR, or each pair would count as two line ends.
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(u'\r', u'\n');
    // Drops one final line end, so "a\r\nb\r\n" gives two lines and not a third empty one.
    if (content.endsWith(u'\n'))
        content.chop(1);
    if (content.isEmpty())
        return {};
    return content.split(u'\n');
}

bool appendLine(const QString &path, const QString &line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = toWindows1252(line) + "\r\n";
    return file.write(bytes) == bytes.size();
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toWindows1252(line) + "\r\n";
    if (file.write(bytes) != bytes.size())
        return false;
    // The new content replaces the old file only here; the earlier returns leave it untouched.
    return file.commit();
}

} // namespace text
