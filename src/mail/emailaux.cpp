#include "mail/emailaux.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornsistema.h"
#include "base/vornutil.h"
#include "utilities/fileutils.h"

#include <QFile>
#include <QTime>

qint16 gModoEnvio = 0;
QStringList gCorreosSeleccionados = {QString()};

QString TextoAHtml(QString &Texto)
{
    Texto.replace(QChar(13), QStringLiteral("<BR>"));
    return QStringLiteral("<HTML><BODY>") + Texto + QStringLiteral("</BODY></HTML>");
}

QString TextoAHtml(const QString &Texto)
{
    QString copia = Texto;
    return TextoAHtml(copia);
}

QString oracion(const QString &texto)
{
    QString resultado = texto.toLower();
    if (!resultado.isEmpty())
        resultado[0] = resultado[0].toUpper();
    return resultado;
}

QStringList piezasLista(const QString &lista)
{
    QStringList piezas;
    for (const QString &pieza : lista.split(u';')) {
        if (!trimBlanks(pieza).isEmpty())
            piezas.append(trimBlanks(pieza));
    }
    return piezas;
}

QString carpetaTemporalCorreo()
{
    QString carpeta;
    if (!qEnvironmentVariable("TEMP").isEmpty())
        carpeta = trimBlanks(qEnvironmentVariable("TMP"));
    if (carpeta.isEmpty())
        carpeta = gSistema().CarpetaTemporal();
    return gUtil().CarpetaConBarra(carpeta);
}

QString ArchivoTemporal(const QString &Nombre, QString &Extension)
{
    if (!Extension.startsWith(u'.'))
        Extension.prepend(u'.');
    const QString nombre =
        Nombre.isEmpty() ? QTime::currentTime().toString(QStringLiteral("HHmmss")) : Nombre;
    const QString ruta = carpetaTemporalCorreo() + nombre + Extension;
    if (VerificaArchivo(ruta))
        QFile::remove(localPath(ruta));
    return ruta;
}
