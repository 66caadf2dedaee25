// `platform/protect` — secrets named in settings (the FTP window's password): `protect::keep`
// puts them in the desktop's secret store through libsecret when a session bus with a Secret
// Service answers (the setting then holds only the marker "KQS1:"), otherwise seals them with
// AES-256-GCM under a random per-user key file of mode 0600 ("KQP1:" and base64).
// `protect::recall` reads either, or a value still kept in plain form. Without a bus address
// libsecret is not asked at all, so nothing waits on machines without a desktop; the tests run a
// private bus and keyring daemon of their own.

#pragma once

#include <QString>

// Per-user data protection: a secret named in a settings store is kept in the desktop's secret
// store where one answers; otherwise it is sealed with a key that only this user can read (a
// random 256-bit key in a file of mode 0600 under the user's configuration folder), with
// AES-256-GCM, so the stored text shows nothing and any change to it is noticed.
namespace protect {

// The sealed form of `plain` ("KQP1:" and base64). Empty when no key could be made.
QString seal(const QString &plain, const QString &keyFolder);

// Whether `stored` is a sealed text (anything else is taken as a value kept in plain form).
bool isSealed(const QString &stored);

// The plain text of a sealed value; `ok` false (and an empty text) when the key is missing or
// the value was changed. A value that is not sealed comes back unchanged with `ok` true.
QString unseal(const QString &stored, const QString &keyFolder, bool *ok = nullptr);

// Keeps `plain` for (service, account): in the desktop's secret store when one answers (the
// result is then only a marker for the settings store), otherwise sealed. Empty when neither
// could keep it.
QString keep(const QString &plain, const QString &keyFolder, const QString &service,
             const QString &account);

// The plain text of what `keep` returned, of a sealed value, or of a value kept in plain form;
// `ok` false (and an empty text) when the secret cannot be had back.
QString recall(const QString &stored, const QString &keyFolder, const QString &service,
               const QString &account, bool *ok = nullptr);

// Whether `stored` is a marker or a sealed text (anything else is a value kept in plain form).
bool isProtected(const QString &stored);

} // namespace protect
