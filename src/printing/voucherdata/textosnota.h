#pragma once

#include <QString>

// Notes of a voucher as the print rows carry them.

// Whether the text holds an apostrophe.
bool TieneApostrofe(const QString &texto);
// The rich-text escapes of accented letters put back ("\e1" á, "\e9" é, "\ed" í, "\f3" ó, any
// letter case) and every "ú" written "u"; `texto` itself changes and is returned.
QString RestauraAcentosRtf(QString &texto);
