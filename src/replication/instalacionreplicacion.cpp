#include "replication/instalacionreplicacion.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "settings/globals.h"
#include "settings/vornini.h"

namespace instalacionReplicacion {

namespace {

QString valor(const char *clave)
{
    return trimBlanks(gIni().LeeIni(QStringLiteral("Instalacion.ini"),
                                    QStringLiteral("Replicacion"), QString::fromLatin1(clave)));
}

QStringList programas(const char *clave)
{
    QStringList lista;
    for (const QString &parte : valor(clave).split(u'|', Qt::SkipEmptyParts)) {
        if (!trimBlanks(parte).isEmpty())
            lista.append(trimBlanks(parte));
    }
    return lista;
}

} // namespace

QString servidorRemoto() { return valor("ServidorRemoto"); }
QString servidorRemotoRespaldo() { return valor("ServidorRemotoRespaldo"); }
QString baseRemota() { return valor("BaseRemota"); }
QString usuarioRemoto() { return valor("UsuarioRemoto"); }
QString claveRemota() { return gUtil().DecodificaTexto(valor("ClaveRemota")); }
QString claveGrupo() { return gUtil().DecodificaTexto(valor("ClaveGrupo")); }
QStringList programasClientes() { return programas("ProgramasClientes"); }
QStringList programasTablas() { return programas("ProgramasTablas"); }
QStringList programasArticulos() { return programas("ProgramasArticulos"); }

} // namespace instalacionReplicacion
