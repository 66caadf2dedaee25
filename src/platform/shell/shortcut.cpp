/*
 * Builds the text of a launcher in memory and writes it to the desktop folder in one go. Text
 * passes through two layers of escaping: execArgument quotes the target and the argument string
 * for the Exec key, and entryValue then escapes the finished value as it does the name, folder and
 * icon. createShortcut and shortcutPath both take the folder from desktopFolder, so an override
 * set through setDesktopFolder governs both.
 */
#include "platform/shell/shortcut.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace shell {

namespace {

QString &desktopOverride()
{
    static QString folder;
    return folder;
}

// A value of a desktop-entry key: backslashes and control characters escaped, a leading blank
// kept.
QString entryValue(const QString &value)
{
    QString escaped;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            escaped += c;
        }
    }
    // Readers of the format drop blanks right after the equals sign, so the first is written as
    // \s; the ones after it then no longer lead.
    if (escaped.startsWith(u' '))
        escaped.replace(0, 1, QStringLiteral("\\s"));
    return escaped;
}

// One argument of the Exec key, quoted by its rules: inside double quotes, '"', '`', '$' and
// '\' take a backslash; '%' is doubled because it starts a field code.
QString execArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted.replace(u'%', QStringLiteral("%%"));
}

QString entryText(const Shortcut &shortcut)
{
    QString exec = execArgument(shortcut.target);
    if (!shortcut.arguments.isEmpty())
        exec += u' ' + execArgument(shortcut.arguments);
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    entry += QStringLiteral("Name=") + entryValue(shortcut.name) + u'\n';
    // The second escaping doubles the backslashes of the first: the argument a\b is "a\\b" after
    // execArgument and "a\\\\b" in the file.
    entry += QStringLiteral("Exec=") + entryValue(exec) + u'\n';
    if (!shortcut.workingFolder.isEmpty())
        entry += QStringLiteral("Path=") + entryValue(shortcut.workingFolder) + u'\n';
    if (!shortcut.icon.isEmpty())
        entry += QStringLiteral("Icon=") + entryValue(shortcut.icon) + u'\n';
    entry += QStringLiteral("Terminal=false\n");
    return entry;
}

} // namespace

QString desktopFolder()
{
    if (!desktopOverride().isEmpty())
        return desktopOverride();
    const QString fromEnvironment = qEnvironmentVariable("XDG_DESKTOP_DIR").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Reads the user-dirs file and falls back to ~/Desktop.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void setDesktopFolder(const QString &folder)
{
    desktopOverride() = folder;
}

QString shortcutPath(const QString &name)
{
    return desktopFolder() + u'/' + name + QStringLiteral(".desktop");
}

bool createShortcut(const Shortcut &shortcut, QString *error)
{
    QDir().mkpath(desktopFolder());
    QFile file(shortcutPath(shortcut.name));
    const QByteArray bytes = entryText(shortcut).toUtf8();
    // Each step runs only if those before it succeeded. NewOnly makes open fail on an existing
    // file, and the file is then not open, so the removal below leaves it alone.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                         && file.write(bytes) == bytes.size() && file.flush()
                         && file.setPermissions(file.permissions() | QFile::ExeOwner
                                                | QFile::ExeUser);
    // Read before remove(), which can change the file's error.
    if (!written && error)
        *error = file.errorString();
    if (!written && file.isOpen())
        file.remove(); // no half-written launcher left behind
    return written;
}

} // namespace shell
