#include "platform/ftp/remotenames.h"

#include "platform/ftp/entry.h"

#include <QSet>

#include <algorithm>
#include <QStringDecoder>

namespace ftp {

namespace {

// Paths are kept without a trailing separator; the root is the empty text.
QString normal(QString path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString child(const QString &parent, const QString &name)
{
    return parent + u'/' + name;
}

QString escaped(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto b = uchar(c);
        out += b < 0x80 && c != '%'
            ? QString(QChar(b))
            : u'%' + QString::number(b, 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

} // namespace

QString RemoteNames::read(const QByteArray &bytes, bool *utf8)
{
    if (utf8)
        *utf8 = true;
    // Most names are plain ASCII: no decoder for them (listings run to 100,000 names).
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    const bool valid = !decoder.hasError();
    if (utf8)
        *utf8 = valid;
    return valid ? text : QString::fromLatin1(bytes);
}

void RemoteNames::name(const QString &folder, QList<Entry> &entries)
{
    const QString parent = normal(folder);
    // The listing stands for the whole folder: a name it no longer holds is typed anew.
    m_bytes.removeIf([&](const QHash<QString, QByteArray>::iterator it) {
        return it.key().left(it.key().lastIndexOf(u'/')) == parent;
    });
    QList<qsizetype> odd;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        bool utf8 = true;
        entries[i].name = read(entries[i].bytes, &utf8);
        if (!utf8)
            odd << i;
    }
    // Most folders hold UTF-8 names only (listings run to 100,000 names): nothing to keep apart.
    if (odd.isEmpty())
        return;
    QSet<QString> taken;
    for (qsizetype i = 0, next = 0; i < entries.size(); ++i) {
        if (next < odd.size() && odd.at(next) == i)
            ++next;
        else
            taken.insert(entries.at(i).name);
    }
    for (const qsizetype i : std::as_const(odd)) {
        Entry &e = entries[i];
        if (taken.contains(e.name))
            e.name = escaped(e.bytes);
        taken.insert(e.name);
        m_bytes.insert(child(parent, e.name), e.bytes);
    }
}

QString RemoteNames::path(const QByteArray &bytes)
{
    QString parent;
    QStringList shown;
    for (const QByteArray &segment : bytes.split('/')) {
        if (segment.isEmpty() || segment == "." || segment == "..") {
            shown << QString::fromLatin1(segment);
            if (segment == "..")
                parent = parent.left(parent.lastIndexOf(u'/'));
            continue;
        }
        bool valid = true;
        QString name = read(segment, &valid);
        if (!valid) {
            // Shown as its folder's listing showed it, when it was listed.
            for (auto it = m_bytes.cbegin(); it != m_bytes.cend(); ++it) {
                if (it.value() == segment && it.key().left(it.key().lastIndexOf(u'/')) == parent) {
                    name = it.key().mid(parent.size() + 1);
                    break;
                }
            }
            m_bytes.insert(child(parent, name), segment);
        }
        shown << name;
        parent = child(parent, name);
    }
    return shown.join(u'/');
}

QByteArray RemoteNames::bytes(const QString &path, const QString &base) const
{
    const bool absolute = path.startsWith(u'/');
    const bool known = absolute || !base.isEmpty();
    QString at = absolute ? QString() : normal(base);
    QList<QByteArray> out;
    for (const QString &segment : path.split(u'/')) {
        if (segment.isEmpty() || segment == u"." || segment == u"..") {
            if (segment == u"..")
                at = at.left(at.lastIndexOf(u'/'));
            out << segment.toUtf8();
            continue;
        }
        at = child(at, segment);
        out << (known ? m_bytes.value(at, segment.toUtf8()) : segment.toUtf8());
    }
    return out.join('/');
}

} // namespace ftp
