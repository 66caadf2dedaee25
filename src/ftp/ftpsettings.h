#pragma once

#include <QString>

// The FTP window's remembered connection, per user: organisation "SWFTPCliente", group
// "Settings", keys "Server", "User" and "Password". The password is kept in the desktop's secret
// store, or sealed with the user's own key where none answers (platform/protect); one found in
// plain form is read as it is and protected at the next save.
struct FtpSettings
{
    QString server;
    QString user;
    QString password;
    bool passwordWasPlain = false;

    static FtpSettings load();
    // False when the password could not be protected: nothing is written then.
    bool save() const;
};
