#pragma once

#include <QString>
#include <QVariant>

namespace codesearch {

// A code formatted for comparison with stored codes: numeric codes right-aligned in `largo`
// characters (the code's own length when `largo` is not above 0), a longer one keeping its
// leftmost characters; any other code trimmed.
QString FmtLeerCodigo(const QString &codigo, int largo = 0);

// A field's value as text, "" for Null.
QString FieldVal(const QVariant &valor);

// The table name as the direct-insert question shows it: without "v_ta_", "v_ma_", "ta_" and
// "ma_", letter case ignored ("V_TA_MotivoVta" → "MotivoVta").
QString nombreParaPregunta(const QString &tabla);

// The date keystroke editor of a box whose Tag is FECHA: the text kept in the mask dd/mm/yyyy.
// `caret` is the box's caret (characters before it); `tecla` the character typed (8 for
// Backspace). The key is always swallowed; the result is the box's new text and caret.
struct EdicionFecha
{
    QString texto;
    int caret = 0;
};
EdicionFecha ClsDatosOk(const QString &texto, int caret, QChar tecla, int largoMaximo);

} // namespace codesearch
