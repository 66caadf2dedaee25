#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opening documents and web addresses with the desktop's handler.
namespace shell {

// Opens a web address (anything with a scheme: "https://…", "mailto:…") or a file (a path,
// "\" counting as "/", resolved without regard to letter case) with the program the desktop
// associates with it. False when nothing could open it.
bool openDocument(const QString &target);
// What Windows' shell-execute does with a single target: an executable file is started on its
// own (window style as for startProgram), anything else is opened as openDocument does.
bool shellExecute(const QString &target, int windowStyle = 1);

// The URL openDocument hands to the desktop for `target`.
QUrl documentUrl(const QString &target);

// Replaces the desktop's handler (tests record targets instead of opening them); an empty
// handler restores the desktop's.
using OpenHandler = std::function<bool(const QUrl &)>;
void setOpenHandler(OpenHandler handler);

} // namespace shell
