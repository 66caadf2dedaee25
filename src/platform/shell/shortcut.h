#pragma once

#include <QString>

// Desktop shortcuts, written as freedesktop.org ".desktop" launchers.
namespace shell {

struct Shortcut
{
    QString name;          // shown under the icon; also the file's name
    QString target;        // the program started
    QString arguments;     // handed to the program exactly, as its one argument; none if empty
    QString workingFolder; // optional
    QString icon;          // an image file or a theme icon name; optional
};

// The user's desktop folder: the one set for tests, else XDG_DESKTOP_DIR, else the one named in
// the XDG user-dirs file, else ~/Desktop.
QString desktopFolder();
// Replaces the desktop folder (tests); an empty folder restores the user's.
void setDesktopFolder(const QString &folder);

// desktopFolder() + "/" + name + ".desktop".
QString shortcutPath(const QString &name);
// Writes the shortcut's file (the desktop folder is created when missing) and marks it
// executable, as desktops require before they start it. An existing file is never replaced:
// that fails like any other failure, with *error saying why.
bool createShortcut(const Shortcut &shortcut, QString *error = nullptr);

} // namespace shell
