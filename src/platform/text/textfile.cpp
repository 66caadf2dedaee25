#include "platform/text/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace text {

namespace {
const char *const Codec = "windows-1252";
}

QByteArray toWindows1252(const QString &text)
{
    QStringEncoder encoder(Codec);
    const QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // ICU marks what it cannot encode with 0x1A, the end-of-file mark of Windows text files.
    QByteArray replaced;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(Codec);
        const QByteArray encoded = single.encode(QStringView(text).mid(i, length));
        replaced += single.hasError() ? QByteArray("?") : encoded;
        i += length - 1;
    }
    return replaced;
}

// A single-byte code page: ICU's decoder costs more to make than the program's files to read.
QString fromWindows1252(const QByteArray &bytes)
{
    // 0x80 to 0x9F; the bytes the code page leaves undefined stand for the C1 controls.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte);
    }
    return text;
}

QString readText(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? fromWindows1252(file.readAll()) : QString();
}

QStringList readLines(const QString &path, bool *ok)
{
    bool read = false;
    QString content = readText(path, &read);
    if (ok)
        *ok = read;
    if (content.isEmpty())
        return {};
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(u'\r', u'\n');
    if (content.endsWith(u'\n'))
        content.chop(1);
    return content.split(u'\n');
}

bool appendLine(const QString &path, const QString &line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 oldSize = file.size();
    const QByteArray bytes = toWindows1252(line) + "\r\n";
    if (file.write(bytes) == bytes.size())
        return true;
    file.resize(oldSize); // no half line left for the next one to run into
    return false;
}

bool writeText(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toWindows1252(text);
    // The explicit flush: commit() takes a short write (a full disk) for success.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return writeText(path, text);
}

} // namespace text
