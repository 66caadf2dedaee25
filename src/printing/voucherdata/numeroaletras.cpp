#include "printing/voucherdata/numeroaletras.h"

#include "platform/text/numbertext.h"
#include "platform/text/regional.h"

#include <array>
#include <cmath>

namespace {

// The word tables; index 0 is always the empty word.
struct TablasLetras
{
    std::array<const char *, 10> unidades{"", "un", "dos", "tres", "cuatro", "cinco", "seis",
                                          "siete", "ocho", "nueve"};
    std::array<const char *, 10> decenas{"", "diez", "veinte", "treinta", "cuarenta",
                                         "cincuenta", "sesenta", "setenta", "ochenta",
                                         "noventa"};
    std::array<const char *, 11> centenas{"", "ciento", "doscientos", "trescientos",
                                          "cuatrocientos", "quinientos", "seiscientos",
                                          "setecientos", "ochocientos", "novecientos", "cien"};
    std::array<const char *, 10> decenasUnidad{"", "dieci", "veinti", "treinta y ",
                                               "cuarenta y ", "cincuenta y ", "sesenta y ",
                                               "setenta y ", "ochenta y ", "noventa y "};
    std::array<const char *, 16> onceAQuince{"", "", "", "", "", "", "", "", "", "", "", "once",
                                             "doce", "trece", "catorce", "quince"};
};

const TablasLetras &tablas()
{
    static const TablasLetras t;
    return t;
}

// A number in the regional form, or else as the language's Val reads it.
double leeNumero(const QString &texto)
{
    bool ok = false;
    const double valor = text::regional().parseNumber(texto.trimmed(), &ok);
    return ok ? valor : text::leadingNumber(texto);
}

QString palabrasGrupo(int grupo)
{
    const TablasLetras &t = tablas();
    const int h = grupo / 100;
    const int d = (grupo / 10) % 10;
    const int u = grupo % 10;
    QString decena;
    QString unidad;
    if (u == 0) {
        decena = QString::fromUtf8(t.decenas[d]);
    } else if (grupo % 100 >= 11 && grupo % 100 <= 15) {
        decena = QString::fromUtf8(t.onceAQuince[grupo % 100]);
    } else {
        unidad = QString::fromUtf8(t.unidades[u]);
        decena = QString::fromUtf8(t.decenasUnidad[d]);
        // The words written as one carry their stress: dieciséis, veintidós, veintiún.
        if (d == 1 && u == 6)
            unidad = QStringLiteral("séis");
        else if (d == 2 && (u == 1 || u == 2 || u == 3 || u == 6))
            unidad = QString::fromUtf8(u == 1 ? "ún" : u == 2 ? "dós" : u == 3 ? "trés" : "séis");
    }
    const QString centena = QString::fromUtf8(grupo == 100 ? t.centenas[10] : t.centenas[h]);
    return centena + u' ' + decena + unidad + u' ';
}

QString sinBlancosFinales(QString texto)
{
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

} // namespace

QString EnteroALetras(const QString &numero)
{
    const double leido = leeNumero(numero);
    const double valor = std::fabs(leido);
    const bool negativo = leido != valor;
    if (!(valor >= 1))
        return QStringLiteral("cero");

    const QString digitos = QString::number(std::floor(valor), 'f', 0).right(12)
                                .rightJustified(12, u'0');
    std::array<int, 5> grupos{};
    int mayor = 0;
    for (int g = 1; g <= 4; ++g) {
        grupos[g] = digitos.mid(12 - 3 * g, 3).toInt();
        if (grupos[g] != 0)
            mayor = g;
    }
    QString millones;
    if (valor > 999999 && valor <= 1999999)
        millones = QStringLiteral("un millón ");
    else if (valor > 1999999)
        millones = QStringLiteral(" millones ");

    QString r;
    for (int g = 1; g <= mayor; ++g) {
        // One thousand is "mil", also after the millions: "un millón mil", never "un mil".
        r.prepend(g == 2 && grupos[g] == 1 ? QStringLiteral(" ") : palabrasGrupo(grupos[g]));
        if ((g == 1 || g == 3) && g < 4 && grupos[g + 1] != 0)
            r.prepend(QStringLiteral(" mil "));
        if (g == 2)
            r.prepend(millones);
    }
    r = r.trimmed();
    while (r.contains(QStringLiteral("  ")))
        r.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QStringList palabras = r.split(u' ');
    if (palabras.size() > 1 && palabras[0] == u"un"
        && (palabras[1] == u"un" || palabras[1] == u"mil"))
        r = r.mid(3);
    if (negativo)
        r.prepend(QStringLiteral("menos "));
    return r.trimmed();
}

QString NumeroALetras(const QString &importe, qint16 ancho, const std::optional<QString> &moneda,
                      const std::optional<QString> &textoCentavos)
{
    Q_UNUSED(textoCentavos)
    const QString m = moneda ? u' ' + moneda->trimmed() + u' ' : QStringLiteral(" ");
    const QChar separador = text::regional().decimalSeparator();
    QString texto = importe;
    texto.remove(u' ');

    const int p = texto.indexOf(separador);
    QString linea;
    if (p >= 0) {
        const QString entero = texto.left(p);
        const QString centavos = QString(texto.mid(p + 1) + QStringLiteral("000")).left(2);
        linea = EnteroALetras(entero) + m;
        if (text::leadingNumber(centavos) >= 1)
            linea += QStringLiteral("con ") + centavos + QStringLiteral("/100");
        linea = sinBlancosFinales(linea);
    } else {
        linea = sinBlancosFinales(EnteroALetras(texto) + m);
    }
    if (ancho != 0)
        linea = linea.leftJustified(ancho, u' ', true);
    if (p < 0)
        linea += QStringLiteral(" con 00/100");
    return linea;
}
