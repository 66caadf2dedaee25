#pragma once

#include <QString>

// Settings of the installation that start-up needs before any database is open: database
// logins, the default sign-in password and the family's program lists of the access log. They
// live in "Instalacion.ini" in the program folder; passwords are kept there in the family's
// encoded form. Everything is empty when the file or the key is missing.
namespace installation {

// The main database's login password (decoded); its login is named after the database.
QString databaseLoginPassword();
// The statistics database's own login name and password (decoded).
QString statisticsLogin();
QString statisticsPassword();
// The default of the shared INI file's "UserPassWord", in its encoded form.
QString encodedDefaultSignInPassword();

// The family's personnel program (executable name without extension) and its user-table code.
QString personnelProgram();
QString personnelSystem();

// Access log: the process name a program is logged under (empty when it has no alias), the
// programs that look up no menu task, and the backup program, which writes no row. Program
// names compare without regard to letter case.
QString processAlias(const QString &program);
bool hasNoTask(const QString &program);
bool isBackupProgram(const QString &program);

} // namespace installation
