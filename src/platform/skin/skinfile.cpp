/*
 * Turns a skin's name into the path of a style sheet and reads its text, reporting an empty name
 * or unreadable file as an empty string.
 */
#include "platform/skin/skinfile.h"

#include "platform/text/findfile.h"

#include <QFile>
#include <QFileInfo>

namespace skin {

namespace {

const QString Suffix = QStringLiteral(".qss");

// "WinXP.Luna.cjstyles" gives "WinXP.Luna.qss": only the last extension is the family's.
QString sheetName(const QString &name)
{
    if (name.endsWith(Suffix, Qt::CaseInsensitive))
        return name;
    // A leading dot does not count as an extension: ".luna" gives ".luna.qss", not ".qss".
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name) + Suffix;
}

} // namespace

QString styleSheetPath(const QString &path, const QString &colourFile)
{
    QString normal = path;
    normal.replace(u'\\', u'/');
    while (normal.endsWith(u'/'))
        normal.chop(1);
    if (normal.isEmpty())
        return QString();
    QString colour = colourFile;
    colour.replace(u'\\', u'/');
    // Only the last part of the colour file's path counts: "Styles\iTunes\" with "x\Normal.ini"
    // gives "Styles/iTunes/Normal.qss".
    const QString file = colour.isEmpty()
        ? QFileInfo(normal).path() + u'/' + sheetName(QFileInfo(normal).fileName())
        : normal + u'/' + sheetName(QFileInfo(colour).fileName());
    return text::resolvePathNoCase(file);
}

QString readStyleSheet(const QString &file)
{
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace skin
