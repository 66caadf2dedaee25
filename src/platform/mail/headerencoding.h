// `platform/mail/headerencoding.h` — the message's header texts, pure text work:
// - plain ASCII (printable, no control) goes as it is; the rest, text holding "=?" and runs too
//   long for a line go as RFC 2047 `=?UTF-8?B?…?=` words of at most 75 characters, cut between
//   whole characters;
// - header lines fold before a blank at 78 characters (address lists after their commas);
// - attachment names: RFC 2231 `filename*` in numbered sections of at most 60 octets, and
//   RFC 2047 words in the type's quotes for older readers;
// - bodies: RFC 2045 quoted-printable, lines of at most 76 characters, CR LF kept as breaks;
// - CR, LF and NUL in a text never reach the output bare: they go encoded.

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace smtp {

// Printable ASCII only: no control character, nothing beyond 126.
bool plainAscii(const QString &text);
// A text a reader would decode if it went as it is: not plain ASCII, or holding what looks like
// the start of an encoded word.
bool needsEncoding(const QString &text);

// An unstructured header ("Subject") folded into lines of at most 78 characters: words as
// they are where they are plain ASCII, RFC 2047 encoded words for the rest.
QByteArray foldedHeader(const QByteArray &name, const QString &text);
// An address list as `<local@a-label>` items, broken after their commas.
QByteArray addressHeader(const QByteArray &name, const QStringList &addresses);
// The local part of an address and its domain as an A-label.
QByteArray wireAddress(const QString &address);
// `<local@a-label>`: the address as the envelope and the address headers carry it.
QByteArray angleAddress(const QString &address);
// The moment in RFC 5322's date form ("Thu, 17 Dec 2026 19:13:18 -0300").
QByteArray dateHeader(const QDateTime &moment);
// A fresh `Message-ID` on the sender's domain ("localhost" when it has none).
QByteArray messageId(const QString &from);

// Encoded words of at most 45 octets each, one a line: the form old readers take inside a
// parameter's quotes.
QByteArray encodedWords(const QString &text);
// A plain ASCII text as a quoted string, its quotes and backslashes escaped.
QByteArray quotedString(const QString &ascii);
// `filename` of an attachment's disposition, quoted or in RFC 2231's form.
QByteArray dispositionFilename(const QString &name);

// Quoted-printable (RFC 2045): CR LF pairs stay line breaks, everything else that is not a
// printable character (or a blank closing a line) goes as `=XX`.
QByteArray quotedPrintable(const QByteArray &text);

} // namespace smtp
