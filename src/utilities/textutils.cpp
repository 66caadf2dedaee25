#include "utilities/textutils.h"

#include "platform/text/numbertext.h"
#include "platform/text/regional.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "errors/runtimeerror.h"
#include "settings/snapshot.h"
#include "base/vornutil.h"

#include <cmath>

bool TextoABool(QString &texto, bool defecto)
{
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    static const QStringList falsos = {QStringLiteral("FALSE"), QStringLiteral("FALSO"),
                                       QStringLiteral("0"), QStringLiteral("NO"),
                                       QStringLiteral("N")};
    static const QStringList verdaderos = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"),
                                           QStringLiteral("-1"), QStringLiteral("1"),
                                           QStringLiteral("SI"), QStringLiteral("S")};
    const QString mayusculas = texto.toUpper();
    return defecto ? !falsos.contains(mayusculas) : verdaderos.contains(mayusculas);
}

bool TextoABool(const QString &texto, bool defecto)
{
    QString copy = texto;
    return TextoABool(copy, defecto);
}

QString FmtFechaHora()
{
    return QStringLiteral("dd/MM/yy HH:mm");
}

QString FmtFecha()
{
    return QStringLiteral("dd/MM/yy");
}

QString FmtHora()
{
    return QStringLiteral("HH:mm");
}

QString FmtMoneda(const QString &importe, int decimales, bool miles, qint16 &ancho)
{
    if (decimales == -3)
        return importe;
    const text::Regional &regional = text::regional();
    int n = decimales;
    if (n == -1)
        n = int(std::nearbyint(text::leadingNumber(gCantidadDecimales)));
    if (n == 0)
        n = regional.currencyDigits();
    if (n == -2)
        n = 0;
    if (n < 0)
        runtimeerror::raise(runtimeerror::InvalidArgument);
    QString texto = regional.formatNumber(gUtil().TextoAImporte(importe), n, miles);
    if (n == 0 && (texto.endsWith(u'.') || texto.endsWith(u',')))
        texto.chop(1);
    if (ancho > 0) {
        if (ancho > 25)
            ancho = 25;
        texto = gUtil().AjustaImporte(texto, ancho);
    }
    return texto;
}

QString FmtMoneda(const QString &importe, int decimales, bool miles, int ancho)
{
    qint16 width = qint16(qBound(-32768, ancho, 32767));
    return FmtMoneda(importe, decimales, miles, width);
}

namespace {

// The language's whole-number conversion before \ and Mod: halves to even.
qint64 entero(double value)
{
    return qint64(std::nearbyint(value));
}

// "#####00": at least two digits.
QString dosDigitos(qint64 value)
{
    const QString digits = QString::number(qAbs(value)).rightJustified(2, u'0');
    return value < 0 ? u'-' + digits : digits;
}

} // namespace

QString MinutosAHoras(double minutos, qint32 &horas, qint32 &resto, bool dosPuntos)
{
    QString separador = Cfg(QStringLiteral("SeparadorHora"));
    if (dosPuntos || trimBlanks(separador).isEmpty())
        separador = QStringLiteral(":");
    if (separador != QLatin1String(".")) {
        const qint64 total = entero(minutos);
        horas = qint32(total / 60);
        resto = qint32(total % 60);
        return dosDigitos(horas) + separador + dosDigitos(resto);
    }
    // "#####.00": two decimals and no leading zero before the separator.
    QString texto = text::regional().formatNumber(minutos / 60.0, 2, false);
    const QChar coma = text::regional().decimalSeparator();
    if (texto.startsWith(QStringLiteral("0") + coma))
        texto.remove(0, 1);
    else if (texto.startsWith(QStringLiteral("-0") + coma))
        texto.remove(1, 1);
    return gUtil().Reemplaza(texto, QStringLiteral(","), QStringLiteral("."));
}
