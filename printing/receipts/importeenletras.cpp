/*
 * Writes amounts as Spanish words for printed documents. NumeroALetras splits the amount text at
 * the regional decimal separator, has EnteroALetras word the whole part, and adds the currency and
 * the cents. EnteroALetras cuts the number into groups of three digits, words each with
 * grupoEnLetras and joins them with "mil" and "millones". The word tables are indexed by digit, so
 * the order of their entries matters.
 */
#include "printing/receipts/importeenletras.h"

#include "platform/text/regional.h"

#include <QStringList>

#include <cmath>

namespace letras {

namespace {

const char *const kUnidades[] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete",
                                 "ocho", "nueve"};
const char *const kDecenas[] = {"", "diez", "veinte", "treinta", "cuarenta", "cincuenta",
                                "sesenta", "setenta", "ochenta", "noventa"};
// Entry 10 lies outside the digits: it is the form for exactly one hundred, "cien", while 101 to
// 199 use "ciento".
const char *const kCentenas[] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos",
                                 "quinientos", "seiscientos", "setecientos", "ochocientos",
                                 "novecientos", "cien"};
const char *const kDecenasConUnidad[] = {"", "dieci", "veinti", "treinta y ", "cuarenta y ",
                                         "cincuenta y ", "sesenta y ", "setenta y ",
                                         "ochenta y ", "noventa y "};
const char *const kOnceAQuince[] = {"once", "doce", "trece", "catorce", "quince"};

// Needs exactly three digits, zero-padded. "115" gives "ciento quince", "026" gives "veintiseis"
// and "040" gives "cuarenta"; "000" gives blanks only. The spare blanks are left for EnteroALetras
// to squeeze out.
QString grupoEnLetras(const QString &digitos)
{
    const int h = digitos.at(0).digitValue();
    const int t = digitos.at(1).digitValue();
    const int u = digitos.at(2).digitValue();
    QString decenas;
    QString unidad;
    const int dos = t * 10 + u;
    if (u == 0) {
        decenas = QLatin1String(kDecenas[t]);
    } else if (dos >= 11 && dos <= 15) {
        decenas = QLatin1String(kOnceAQuince[dos - 11]);
    } else {
        unidad = QLatin1String(kUnidades[u]);
        decenas = QLatin1String(kDecenasConUnidad[t]);
    }
    const int centena = (h == 1 && dos == 0) ? 10 : h;
    return QLatin1String(kCentenas[centena]) + u' ' + decenas + unidad + u' ';
}

} // namespace

QString EnteroALetras(const QString &numero)
{
    bool ok = false;
    double valor = text::regional().parseNumber(numero.trimmed(), &ok);
    if (!ok)
        valor = 0;
    const bool negativo = valor < 0;
    const double v = std::fabs(valor);
    // Tested before the sign is written, so -0.5 reads "cero" without "menos". Text that is no
    // number was set to 0 and also ends here.
    if (v < 1)
        return QStringLiteral("cero");
    QString d = QString::number(std::floor(v), 'f', 0).rightJustified(12, u'0');
    d = d.right(12);
    QString grupos[5];
    int k = 0;
    // Group 1 holds the units, 2 the thousands, 3 the millions, 4 the thousands of millions; k
    // ends as the highest group that is not zero. 1234567 is padded to "000001234567" and gives
    // "567", "234", "001", "000" with k = 3.
    for (int g = 1; g <= 4; ++g) {
        grupos[g] = d.mid(12 - 3 * g, 3);
        if (grupos[g] != u"000")
            k = g;
    }
    QString millones;
    if (v > 999999 && v <= 1999999)
        millones = QStringLiteral("un millón ");
    else if (v > 1999999)
        millones = QStringLiteral(" millones ");
    QString r;
    // The text grows from right to left, so each scale word is prepended after the group below it
    // and before the group it belongs to. "mil" depends on the next group up being non-zero:
    // 2000567 gets none.
    for (int g = 1; g <= k; ++g) {
        r.prepend(grupoEnLetras(grupos[g]));
        if ((g == 1 || g == 3) && g < 4 && grupos[g + 1] != u"000")
            r.prepend(QStringLiteral(" mil "));
        if (g == 2)
            r.prepend(millones);
    }
    r = r.trimmed();
    while (r.contains(QStringLiteral("  ")))
        r.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QStringList palabras = r.split(u' ');
    // A leading "un" is dropped where Spanish has none: 1000 is built as "un mil" and becomes
    // "mil", and 1000000 is built as "un un millón" and becomes "un millón".
    if (palabras.size() > 1 && palabras.at(0) == u"un"
        && (palabras.at(1) == u"un" || palabras.at(1) == u"mil"))
        r = r.mid(3);
    if (negativo)
        r.prepend(QStringLiteral("menos "));
    return r.trimmed();
}

QString NumeroALetras(const QString &importe, int ancho, const QString &moneda)
{
    const QString m = moneda.isNull() ? QStringLiteral(" ")
                                      : QString(u' ' + moneda.trimmed() + u' ');
    const QChar separador = text::regional().decimalSeparator();
    QString texto = importe;
    texto.remove(u' ');
    const auto sinBlancosFinales = [](QString s) {
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    };
    const auto ajusta = [ancho](const QString &s) {
        return ancho > 0 ? s.leftJustified(ancho, u' ', true) : s;
    };
    const qsizetype p = texto.indexOf(separador);
    if (p < 0)
        return ajusta(sinBlancosFinales(EnteroALetras(texto) + m))
            + QStringLiteral(" con 00/100");
    const QString entero = texto.left(p);
    // The added zeros make two digits certain: "5" becomes "50", nothing becomes "00", and "129"
    // is cut to "12".
    const QString centavos = QString(texto.mid(p + 1) + QStringLiteral("000")).left(2);
    QString linea = EnteroALetras(entero) + m;
    if (centavos.toInt() >= 1)
        linea += QStringLiteral("con ") + centavos + QStringLiteral("/100");
    return ajusta(sinBlancosFinales(linea));
}

} // namespace letras

