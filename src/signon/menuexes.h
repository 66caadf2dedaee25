#pragma once

#include <QString>
#include <QtGlobal>

// Starts a sibling program of the family with the session's connection and sign-in as its
// parameter string, or opens a page of the local web application on the database host.
// `Programa`: "SHELL:" + a program of the program folder, a bare program name, "SHELL:" + a full
// path, or an address holding "http://localhost:5055/". `Parametros` becomes
// "@ParametroAdicional" (cut after its first blank, in the caller's variable too). `Pid`
// receives the process id, or 1 for a web page; it stays as given when nothing started.
void MenuExes(const QString &Programa, QString &Parametros, qint32 &Pid);
