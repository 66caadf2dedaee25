#include "maps/origenmapa.h"

#include "maps/textoscript.h"

#include <QDir>
#include <QFileInfo>

namespace mapas {

const char *const kCamposMapa[7] = {"Nombre", "Direccion", "CodPostal", "Localidad",
                                    "Provincia", "Pais", "Mantenimiento"};
const char *const kClavesCampos[7] = {"Mapas_Nombre", "Mapas_Direccion", "Mapas_CodPostal",
                                      "Mapas_Localidad", "Mapas_Provincia", "Mapas_Pais",
                                      "Mapas_Mantenimiento"};

namespace {

const char *const kAlias[7] = {" as Nombre ", " as Direccion ", " as CodPostal ",
                               " as Localidad ", " as Provincia ", " as Pais",
                               " as Mantenimiento"};

QString conBarra(const QString &carpeta)
{
    if (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))
        return carpeta;
    return carpeta + QDir::separator();
}

QString recortaFinal(QString texto, QChar c)
{
    if (texto.endsWith(c))
        texto.chop(1);
    return texto;
}

} // namespace

ConexionArchivo conexionPorArchivo(const QString &ruta, const QString &conexionActual,
                                   bool otraOpcion)
{
    ConexionArchivo c;
    const QFileInfo info(ruta);
    c.carpeta = info.path();
    const QString nombre = info.fileName();
    c.base = nombre.section(u'.', 0, 0);
    const QString extension = info.suffix().toLower();
    if (extension == u"txt" || extension == u"csv") {
        c.texto = QStringLiteral("DRIVER={Microsoft Text Driver (*.txt; *.csv)};DBQ=")
                  + c.carpeta + u';';
    } else if (extension == u"db") {
        c.texto = QStringLiteral("DRIVER=SQLite3 ODBC Driver;Database=") + ruta
                  + QStringLiteral(";LongNames=0;Timeout=1000;NoTXN=0;SyncPragma=NORMAL;"
                                   "StepAPI=0;");
    } else if (extension == u"xls") {
        const QString primera = QStringLiteral("Driver={Microsoft Excel Driver (*.xls)};"
                                               "DriverId=790;Dbq=")
                                + ruta + QStringLiteral(";DefaultDir=") + c.carpeta + u';';
        const QString segunda = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                + ruta
                                + QStringLiteral(";Extended Properties='Excel 8.0;HDR=Yes;"
                                                 "IMEX=1;MaxScanRows=0';");
        c.texto = otraOpcion && conexionActual.compare(primera, Qt::CaseInsensitive) == 0
                      ? segunda
                      : primera;
    } else if (extension == u"dbf") {
        c.texto = QStringLiteral("Provider=vfpoledb.1;Data Source=") + conBarra(c.carpeta)
                  + QStringLiteral(";Collating Sequence=general");
    } else if (extension == u"mdb") {
        c.texto = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ruta
                  + QStringLiteral(";Jet OLEDB:Database Password=;");
    } else {
        return ConexionArchivo{};
    }
    c.extension = extension;
    return c;
}

bool tablaListada(const QString &extension, const QString &tabla)
{
    if (extension == u"xls")
        return tabla.contains(u'$');
    if (extension == u"mdb")
        return !tabla.left(4).startsWith(QStringLiteral("msys"), Qt::CaseInsensitive);
    return true;
}

QString sentenciaMapa(const QStringList &campos, const QString &tabla, const QString &conexion)
{
    const bool sinComillas = conexion.contains(u"vfpoledb", Qt::CaseInsensitive);
    const QString abre = sinComillas ? QString() : QStringLiteral("[");
    const QString cierra = sinComillas ? QString() : QStringLiteral("]");
    QString lista;
    for (int i = 0; i < 7; ++i) {
        const QString texto = i < campos.size() ? campos.at(i) : QString();
        const QString t = texto.trimmed();
        if (t.isEmpty() || t.compare(u"Seleccionar", Qt::CaseInsensitive) == 0)
            continue;
        lista += abre + texto + cierra;
        if (texto.compare(QLatin1String(kCamposMapa[i]), Qt::CaseInsensitive) != 0)
            lista += QLatin1String(kAlias[i]);
        lista = recortaFinal(recortaBlancos(lista), u',') + QStringLiteral(",\r");
    }
    lista = recortaFinal(recortaFinal(recortaBlancos(lista), u'\r'), u',');
    QString sentencia = QStringLiteral("select * from (\r\n Select ") + lista
                        + QStringLiteral(" from ") + abre + tabla + cierra
                        + QStringLiteral("\r\n) a   ");
    if (sinComillas) {
        QString salida;
        const QString buscado = QStringLiteral(" & ' ' & ");
        qsizetype desde = 0;
        for (;;) {
            const qsizetype en = sentencia.indexOf(buscado, desde, Qt::CaseInsensitive);
            if (en < 0)
                break;
            salida += QStringView(sentencia).mid(desde, en - desde);
            salida += QStringLiteral(" + \" \" + ");
            desde = en + buscado.size();
        }
        salida += QStringView(sentencia).mid(desde);
        sentencia = salida;
    }
    return sentencia;
}

QString codigoMantenimiento(const QString &valor)
{
    const QString v = valor.trimmed();
    if (v == u"COMPLETO")
        return QStringLiteral("T");
    if (v == u"COMUN")
        return QStringLiteral("C");
    if (v == u"1 SERVICIO")
        return QStringLiteral("1");
    if (v == u"2 SERVICIO")
        return QStringLiteral("2");
    return QStringLiteral("I");
}

} // namespace mapas
