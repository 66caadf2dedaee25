#include "platform/text/inifile.h"

#include "platform/text/textfile.h"

#include <QFileInfo>

namespace text {

IniFile::IniFile(const QString &path)
    : m_path(path)
{}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    bool ok = false;
    const QStringList lines = readLines(m_path, &ok);
    if (!ok)
        return defaultValue;
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            const int close = line.indexOf(u']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Windows reads only the first section of a name.
            if (sectionSeen && inSection)
                return defaultValue;
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection || line.startsWith(u';'))
            continue;
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2
            && ((value.startsWith(u'"') && value.endsWith(u'"'))
                || (value.startsWith(u'\'') && value.endsWith(u'\'')))) {
            value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return defaultValue;
}

} // namespace text
