/*
 * Finds the colour style of the bar by trying INI sections from the user's own down to general
 * fallbacks. ResolveBarStyle drives the search: it completes user and database, lets
 * ResolveStyleSection pick a section, reads that section's value again as text and maps the number
 * to a bar style. An empty text means "keep looking", while -1 plays that part for
 * ReadSectionStyle. The file is read anew on each lookup, so a changed setting shows at the next
 * call.
 */
#include "controls/commandbar/barstyle.h"

#include "controls/commandbar/modutilkepbar.h"
#include "platform/shell/shell.h"
#include "platform/skin/barcolourstyle.h"
#include "platform/text/inifile.h"
#include "platform/text/numbertext.h"
#include "platform/text/textfile.h"

#include <QStringList>

namespace ModUtilKepBar {

int MapStyleCode(int code)
{
    return skin::barColourStyle(code);
}

bool leadingInteger(const QString &value, int *result)
{
    const std::optional<qint16> number = text::toInt16(text::leadingNumber(value));
    // `*result` is written only on success, so on failure the caller keeps the value it set
    // beforehand.
    if (number)
        *result = *number;
    return number.has_value();
}

int ReadSectionStyle(const QString &file, const QString &section)
{
    if (section.trimmed().isEmpty())
        return -1;
    const QString value =
        ReadIniValue(file, section, QStringLiteral("Styles"), QString()).trimmed();
    if (value.isEmpty())
        return -1;
    int number = 0;
    // Text without a leading number counts as 0 and passes, so "Styles=abc" makes a section
    // eligible with style 0; 100 or -3 does not.
    if (!leadingInteger(value, &number) || number < 0 || number > 99)
        return -1;
    return number;
}

QString FirstStylesSection(const QString &file)
{
    const QString path = ResolveIniPath(file);
    if (path.isEmpty())
        return QString();
    bool ok = false;
    const QStringList lines = text::readLines(path, &ok);
    if (!ok)
        return QString();
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // The length test rejects "[" and "[]", leaving at least one character for the name.
        if (line.size() < 3 || !line.startsWith(u'[') || !line.endsWith(u']'))
            continue;
        const QString name = line.mid(1, line.size() - 2);
        if (name.right(6).toUpper() == QLatin1String("STYLES"))
            return name;
    }
    return QString();
}

QString ResolveStyleSection(const QString &file, const QString &user, const QString &db)
{
    const QString u = user.trimmed().toUpper();
    const QString d = db.trimmed().toUpper();
    const QString c = shell::computerName().trimmed().toUpper();
    // Order decides, since the first candidate with a valid number wins. For user U1, database D1
    // and computer PC it is U1Styles, PC|U1Styles, U1_D1Styles, PC|U1_D1Styles, D1_D1Styles; the
    // plain user section thus beats the more specific ones.
    QStringList candidates;
    if (!u.isEmpty())
        candidates << u + QStringLiteral("Styles");
    if (!u.isEmpty() && !c.isEmpty())
        candidates << c + u'|' + u + QStringLiteral("Styles");
    if (!u.isEmpty() && !d.isEmpty())
        candidates << u + u'_' + d + QStringLiteral("Styles");
    if (!u.isEmpty() && !d.isEmpty() && !c.isEmpty())
        candidates << c + u'|' + u + u'_' + d + QStringLiteral("Styles");
    // Stored files carry this one with the database name twice.
    if (!d.isEmpty())
        candidates << d + u'_' + d + QStringLiteral("Styles");
    for (const QString &candidate : candidates) {
        if (ReadSectionStyle(file, candidate) >= 0)
            return candidate;
    }
    // This fallback is chosen by name alone, so its value may be missing or outside 0..99.
    return FirstStylesSection(file);
}

int ResolveBarStyle(const QString &user, const QString &db)
{
    QString u = user.trimmed().toUpper();
    if (u.isEmpty())
        u = ResolveUserName().toUpper();
    // From here on neither name is blank, because both resolvers end in "DEFAULT".
    QString d = db.trimmed().toUpper();
    if (d.isEmpty())
        d = ResolveDbName().toUpper();

    const QString section = ResolveStyleSection(kIniFile, u, d);
    QString value;
    if (!section.isEmpty())
        value = ReadIniValue(kIniFile, section, QStringLiteral("Styles"), QString()).trimmed();
    if (value.isEmpty()) {
        // The family's INI reader: its default for a missing key, "" for an empty one.
        const QString windowsUser = shell::userName().toUpper();
        // A missing key yields "0" and ends the search with bar style 1. The lookups below are
        // reached only when the key exists with nothing after it.
        value = text::IniFile(ResolveIniPath(kIniFile))
                    .value(windowsUser + QStringLiteral("Styles"), QStringLiteral("Styles"),
                           QStringLiteral("0"));
    }
    if (value.isEmpty()) {
        value = ReadIniValue(kIniFile, QStringLiteral("UtilKepBar_") + d, QStringLiteral("Estilo"),
                             QString())
                    .trimmed();
    }
    // Code 4 maps to bar style 5.
    if (value.isEmpty())
        value = QStringLiteral("4");
    int code = 0;
    // A number too large for 16 bits, such as 70000, is treated as code 0.
    if (!leadingInteger(value, &code))
        code = 0;
    return MapStyleCode(code);
}

} // namespace ModUtilKepBar
