/*
 * Gathers the user, the database and INI settings from the process environment, with a fixed
 * fallback where nothing is given. ResolveDbName asks the command line first, through
 * GetCommandLineValue and the parser commandLineValue, and then the environment. INI reads go
 * through ResolveIniPath, so a bare file name works in each of them.
 */
#include "controls/commandbar/modutilkepbar.h"

#include "platform/shell/shell.h"
#include "platform/text/inifile.h"

#include <QCoreApplication>
#include <QStringList>

namespace ModUtilKepBar {

QString AddPathSeparator(const QString &path)
{
    QString result = path.trimmed().replace(u'\\', u'/');
    if (result.isEmpty())
        return QString();
    if (!result.endsWith(u'/'))
        result += u'/';
    return result;
}

QString ResolveUserName()
{
    const QString name = shell::userName().trimmed();
    return name.isEmpty() ? QStringLiteral("DEFAULT") : name;
}

QString ResolveDbName()
{
    const QString fromLine = GetCommandLineValue(QStringLiteral("@dbname"));
    if (!fromLine.isEmpty())
        return fromLine;
    // The first variable that is not blank wins; one holding only spaces counts as unset.
    for (const char *variable : {"Qtr_DBNAME", "GDBNAME", "DBNAME"}) {
        const QString value = qEnvironmentVariable(variable).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("DEFAULT");
}

QString GetCommandLineValue(const QString &key)
{
    const QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program itself and is left out, so its path cannot be mistaken for
    // a key.
    return commandLineValue(arguments.mid(1).join(u' '), key);
}

QString commandLineValue(const QString &commandLine, const QString &key)
{
    const QString line = commandLine.trimmed();
    const QString wanted = key.trimmed().toUpper();
    if (line.isEmpty() || wanted.isEmpty())
        return QString();
    // Only the first occurrence is examined. If it is part of a longer word, as in "@dbname2=x",
    // no "=" follows directly and the result is empty.
    const qsizetype position = line.toUpper().indexOf(wanted);
    if (position < 0)
        return QString();
    const QString rest = line.mid(position + wanted.size()).trimmed();
    if (!rest.startsWith(u'='))
        return QString();
    QString value = rest.mid(1);
    // The value runs to the semicolon or to the end of the line, blanks included: `@dbname = "Main
    // db"; x` gives `Main db`, and `@dbname=A B` gives `A B`.
    const qsizetype semicolon = value.indexOf(u';');
    if (semicolon >= 0)
        value.truncate(semicolon);
    value = value.trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value.trimmed();
}

QString ResolveIniPath(const QString &fileName)
{
    const QString name = fileName.trimmed();
    return name.isEmpty() ? QString() : shell::programFile(name);
}

QString ReadIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue)
{
    const QString path = ResolveIniPath(file);
    if (path.isEmpty())
        return defaultValue;
    const QString value = text::IniFile(path).value(section, key);
    // Missing and empty keys look alike here, so callers cannot tell them apart by the result.
    if (value.isEmpty())
        return defaultValue;
    return value.left(1023);
}

} // namespace ModUtilKepBar
