#include "products/articles/grabaini.h"

#include "platform/shell/shell.h"
#include "platform/text/findfile.h"
#include "platform/text/textfile.h"

#include <QDir>
#include <QFileInfo>

bool GrabaIni(const QString &archivo, const QString &seccion, const QString &clave,
              const QString &valor)
{
    QString ruta = shell::programFile(archivo);
    if (ruta.isEmpty())
        ruta = QDir(shell::programFolder()).filePath(archivo);
    QStringList lineas = QFileInfo::exists(ruta) ? text::readLines(ruta) : QStringList();
    const QString cabecera = QLatin1Char('[') + seccion + QLatin1Char(']');
    int inicio = -1;
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas.at(i).trimmed().compare(cabecera, Qt::CaseInsensitive) == 0) {
            inicio = i;
            break;
        }
    const QString fila = clave + QLatin1Char('=') + valor;
    if (inicio < 0) {
        lineas << cabecera << fila;
        return text::writeLines(ruta, lineas);
    }
    int i = inicio + 1;
    for (; i < lineas.size() && !lineas.at(i).trimmed().startsWith(QLatin1Char('[')); ++i) {
        const QString l = lineas.at(i);
        const int igual = l.indexOf(QLatin1Char('='));
        if (igual > 0 && l.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0) {
            lineas[i] = fila;
            return text::writeLines(ruta, lineas);
        }
    }
    lineas.insert(i, fila);
    return text::writeLines(ruta, lineas);
}
