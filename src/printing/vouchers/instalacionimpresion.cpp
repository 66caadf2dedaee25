#include "printing/vouchers/instalacionimpresion.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "settings/globals.h"
#include "settings/vornini.h"

#include <QStringList>

namespace instalacionImpresion {

namespace {

QString valor(const QString &clave)
{
    return trimBlanks(gIni().LeeIni(QStringLiteral("Instalacion.ini"), QStringLiteral("Impresion"),
                                    clave));
}

} // namespace

QString programaImpresionDiferida()
{
    return valor(QStringLiteral("ProgramaImpresionDiferida"));
}

bool esProgramaImpresionDiferida()
{
    const QString programa = programaImpresionDiferida();
    return !programa.isEmpty() && programa.compare(exeName(), Qt::CaseInsensitive) == 0;
}

QString traduceRuta(const QString &ruta)
{
    return traduceRuta(ruta, valor(QStringLiteral("TraduceRutas")));
}

QString traduceRuta(const QString &ruta, const QString &reglas)
{
    const QString limpia = trimBlanks(ruta);
    for (const QString &regla : reglas.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype barra = regla.indexOf(u'|');
        if (barra <= 0)
            continue;
        const QString prefijo = trimBlanks(regla.left(barra));
        const QString carpeta = trimBlanks(regla.mid(barra + 1));
        if (prefijo.isEmpty() || !limpia.startsWith(prefijo, Qt::CaseInsensitive))
            continue;
        QString resto = limpia.mid(prefijo.size());
        resto.replace(u'\\', u'/');
        if (!carpeta.endsWith(u'/') && !resto.isEmpty() && !resto.startsWith(u'/'))
            resto.prepend(u'/');
        return carpeta + resto;
    }
    return ruta;
}

QString dispositivoPuerto(int numero)
{
    const QString propio = valor(QStringLiteral("COM") + QString::number(numero));
    if (!propio.isEmpty())
        return propio;
    return QStringLiteral("/dev/ttyS") + QString::number(qMax(0, numero - 1));
}

} // namespace instalacionImpresion
