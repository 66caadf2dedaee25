#include "mail/instalacioncorreo.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "settings/globals.h"
#include "settings/vornini.h"

namespace instalacionCorreo {

namespace {

QString valor(const char *clave)
{
    return trimBlanks(gIni().LeeIni(QStringLiteral("Instalacion.ini"), QStringLiteral("Correo"),
                                    QString::fromLatin1(clave)));
}

} // namespace

QString usuarioRespaldo() { return valor("UsuarioRespaldo"); }
QString servidorRespaldo() { return valor("ServidorRespaldo"); }
QString claveRespaldo() { return gUtil().DecodificaTexto(valor("ClaveRespaldo")); }
QString servidorHotmail() { return valor("ServidorHotmail"); }
QString servidorGmail() { return valor("ServidorGmail"); }

QStringList remitentesPropios()
{
    QStringList lista;
    if (!usuarioRespaldo().isEmpty())
        lista.append(usuarioRespaldo());
    for (const QString &parte : valor("RemitentesPropios").split(u'|', Qt::SkipEmptyParts)) {
        if (!trimBlanks(parte).isEmpty())
            lista.append(trimBlanks(parte));
    }
    return lista;
}

QString servidorSubidas() { return valor("ServidorSubidas"); }
QString servidorWhatsapp() { return valor("ServidorWhatsapp"); }
QString portalPresupuestos() { return valor("PortalPresupuestos"); }
QString certificados() { return valor("Certificados"); }

QString programaCorreo()
{
    const QString nombre = valor("ProgramaCorreo");
    return nombre.isEmpty() ? QStringLiteral("enviar_pdf_outlook.exe") : nombre;
}

int limiteProgramaCorreoMs()
{
    bool ok = false;
    const int segundos = valor("LimiteProgramaCorreo").toInt(&ok);
    return ok && segundos > 0 ? segundos * 1000 : 60000;
}

int esperaServidorMs()
{
    bool ok = false;
    const int segundos = valor("EsperaServidor").toInt(&ok);
    return ok && segundos > 0 ? segundos * 1000 : 60000;
}

QString programaCRM() { return valor("ProgramaCRM"); }
QString programaFacturacion() { return valor("ProgramaFacturacion"); }
QString programaTareas() { return valor("ProgramaTareas"); }

} // namespace instalacionCorreo
