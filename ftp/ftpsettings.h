#pragma once

#include <QString>

// The FTP window's remembered connection, per user: organisation "SWFTPCliente", group
// "Settings", keys "Server", "User" and "Password". The password is kept sealed with the user's
// own key (platform/protect); one found in plain form is read as it is and sealed at the next
// save.
struct FtpSettings
{
    QString server;
    QString user;
    QString password;
    bool passwordWasPlain = false;

    static FtpSettings load();
    // False when the password could not be sealed: nothing is written then.
    bool save() const;
};
