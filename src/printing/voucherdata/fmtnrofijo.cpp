#include "printing/voucherdata/fmtnrofijo.h"

#include "platform/text/numbertext.h"
#include "platform/text/regional.h"

#include <cmath>

namespace {

// The integer read as the language's Val reads it, written with `ancho` zeros at least; Format
// rounds a fraction half away from zero.
QString digitosEnteros(const QString &texto, int ancho)
{
    const double valor = std::round(text::leadingNumber(texto));
    if (ancho <= 0)
        return QString::number(valor, 'f', 0);
    const QString digitos = QString::number(std::fabs(valor), 'f', 0).rightJustified(ancho, u'0');
    return valor < 0 ? u'-' + digitos : digitos;
}

} // namespace

QString FmtNroFijo(const QString &valor, qint16 ancho, qint16 decimales)
{
    const int p = valor.indexOf(text::regional().decimalSeparator());
    if (p < 0)
        return digitosEnteros(valor, ancho) + QString(qMax<int>(decimales, 0), u'0');

    const QString decimal = valor.mid(p + 1).trimmed();
    const QString digitos = decimal.size() >= decimales
                                ? decimal.left(decimales)
                                : decimal + QString(decimales - decimal.size(), u'0');
    return digitosEnteros(valor.left(p), ancho) + digitos;
}
