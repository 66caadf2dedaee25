#pragma once

#include <QString>

// Escaping of web addresses. Failures are thrown as run-time errors with the source
// "URLUtility.URLEncode".
namespace urlutility {

constexpr int MaxUrlLength = 2048;

// Escapes the part before the first "?" or "#": blanks, control characters, characters above
// 127 (as their Windows-1252 byte), the characters an address may not carry unescaped and "%".
// With `plus`, every "+" then becomes "%2B" and every blank "+". A text longer than 2048
// characters fails with "URL parameter too long".
QString URLEncode(const QString &text, bool plus);
// The inverse: with `plus` every "+" first becomes a blank; then each "%" with two hexadecimal
// digits becomes the Windows-1252 character of that code.
QString URLDecode(const QString &text, bool plus);

// A text as one path segment: everything but letters, digits, "-", "_" and "~" is escaped as
// UTF-8 ("/", "?", "#", "." and "%" included), so it cannot change the rest of the address.
QString pathSegment(const QString &text);
// A text as the value of a query parameter, escaped the same way.
QString queryValue(const QString &text);

} // namespace urlutility
