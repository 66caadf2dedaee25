#include "controls/grid/layoutrow.h"

#include "controls/grid/gridtext.h"
#include "database/db_dll.h"

namespace layoutrow {

namespace {

const QString Marca = QStringLiteral("@KQDBGRID");
const QString Tipo = QStringLiteral("@KqDbGrid");

QString donde(const QString &formulario, const QString &usuario)
{
    return QStringLiteral(" WHERE FORMULARIO = ") + DB_Dll::textLiteral(formulario)
        + QStringLiteral(" AND USUARIO= ") + DB_Dll::textLiteral(usuario)
        + QStringLiteral(" and Nombre = ") + DB_Dll::textLiteral(Marca);
}

} // namespace

QString sinClave(const QString &lineaDeComandos)
{
    static const QString Clave = QStringLiteral("@Password");
    QString linea = lineaDeComandos;
    for (qsizetype at = gridtext::posicion(linea, Clave); at >= 0;
         at = gridtext::posicion(linea, Clave, at)) {
        const qsizetype fin = linea.indexOf(u';', at);
        linea.remove(at, (fin < 0 ? linea.size() : fin) - at);
    }
    return linea;
}

QString formulario(const QString &programa, const QString &lineaDeComandos)
{
    return QString(programa + sinClave(lineaDeComandos)).left(100);
}

QString formularioAnterior(const QString &programa, const QString &lineaDeComandos)
{
    return QString(programa + lineaDeComandos).left(100);
}

QStringList formularios(const QString &programa, const QString &lineaDeComandos)
{
    QStringList claves = {formulario(programa, lineaDeComandos)};
    const QString anterior = formularioAnterior(programa, lineaDeComandos);
    if (anterior != claves.constFirst())
        claves.append(anterior);
    return claves;
}

QString usuario(const QString &gUsuario)
{
    return gUsuario.left(50);
}

QString valor(const QString &CamposSel)
{
    QString v;
    int profundidad = 0;
    for (const QChar c : CamposSel) {
        if (c == u'[')
            ++profundidad;
        else if (c == u']' && profundidad > 0)
            --profundidad;
        else if (c == u' ' && profundidad == 0)
            continue;
        v += c == u',' ? u'|' : c;
    }
    return v;
}

QString campos(const QString &VALOR)
{
    return QString(VALOR).replace(u'|', u',');
}

QString consulta(const QString &formulario, const QString &usuario)
{
    return QStringLiteral("SELECT * FROM TA_CONFIG_FORM") + donde(formulario, usuario);
}

QString borrar(const QString &formulario, const QString &usuario)
{
    return QStringLiteral("DELETE TA_CONFIG_FORM") + donde(formulario, usuario);
}

QString insertar(const QString &formulario, const QString &usuario, const QString &CamposSel)
{
    const QString valores[] = {formulario, usuario, Tipo, Marca, QStringLiteral("CamposSel"),
                               Tipo, valor(CamposSel)};
    QStringList literales;
    for (const QString &v : valores)
        literales.append(DB_Dll::textLiteral(v));
    return QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,"
                          "PROPIEDAD,DATAFIELD,VALOR) VALUES (")
        + literales.join(u',') + u')';
}

} // namespace layoutrow
