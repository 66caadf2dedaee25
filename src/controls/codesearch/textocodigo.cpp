/*
 * Prepares codes, field values and table names as text, and edits a masked date one keystroke at a
 * time. The functions neither call one another nor keep anything between calls. The date editor
 * therefore takes the box's whole state as arguments and returns the new one for the caller to put
 * back.
 */
#include "controls/codesearch/textocodigo.h"

namespace codesearch {

namespace {

bool esNumerico(const QString &texto)
{
    bool ok = false;
    texto.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QString FmtLeerCodigo(const QString &codigo, int largo)
{
    // The width comes from the untrimmed code, so " 7 " without a length gives "  7", three
    // characters wide.
    const int ancho = largo > 0 ? largo : int(codigo.size());
    const QString limpio = codigo.trimmed();
    // Text codes leave here at full length, even when longer than `largo`. With 5, "12" becomes "
    // 12" and "123456" becomes "12345".
    if (!esNumerico(limpio))
        return limpio;
    if (limpio.size() >= ancho)
        return limpio.left(ancho);
    return limpio.rightJustified(ancho, u' ');
}

QString FieldVal(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    return valor.toString();
}

QString nombreParaPregunta(const QString &tabla)
{
    QString r = tabla;
    for (const char *prefijo : {"v_ta_", "v_ma_", "ta_", "ma_"})
        r.remove(QLatin1String(prefijo), Qt::CaseInsensitive);
    return r;
}

EdicionFecha ClsDatosOk(const QString &texto, int caret, QChar tecla, int largoMaximo)
{
    // Positions count from 1, as the mask is described; s[p] is s[p - 1] here. Setting the
    // box's text puts its caret at the start.
    QString s = texto.left(10).leftJustified(10, u' ');
    int p = caret == 0 ? 1 : caret;
    s[2] = u'/';
    s[5] = u'/';
    if (tecla.isDigit() && tecla.unicode() < 128) {
        if (p == 3)
            p = 4;
        else if (p == 6)
            p = 7;
        // A caret outside the mask writes nothing, which keeps the index inside the ten
        // characters.
        if (p >= 1 && p <= 10)
            s[p - 1] = tecla;
        // With a maximum of 10, a digit typed at caret 2 fills position 2 and returns 3; the next
        // one skips the slash and fills position 4. After the last position the caret wraps to 0.
        p = p < largoMaximo ? p + 1 : 0;
    } else if (tecla == QChar(8)) {
        if (p == 3)
            p = 2;
        else if (p == 6)
            p = 5;
        if (p >= 1 && p <= 10)
            s[p - 1] = u' ';
        p = p < 2 ? 0 : p - 1;
    }
    // This sweep runs for any key, so leftovers such as letters turn into blanks even when nothing
    // was typed into the mask.
    for (int i = 0; i < 10; ++i) {
        if (i != 2 && i != 5 && !(s[i].isDigit() && s[i].unicode() < 128))
            s[i] = u' ';
    }
    return {s, p};
}

} // namespace codesearch
