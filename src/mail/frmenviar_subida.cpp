#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "mail/instalacioncorreo.h"
#include "platform/http/upload.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "settings/config.h"
#include "utilities/runtime.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QStringEncoder>
#include <QUrl>

namespace {

http::UploadOptions opciones()
{
    http::UploadOptions o;
    o.caFile = instalacionCorreo::certificados();
    return o;
}

} // namespace

// Publishes one file on the installation's web server and leaves its address (or an error
// text) in LinkDocumento.
void FrmEnviar::uploadAdjuntoWeb(const QString &archivoOriginal, QString &nombreArchivo,
                                 QString &extension, bool &MantenerNombre, bool EsContrato,
                                 bool EsPresupuesto)
{
    const QString codigo = CfgKQ(QStringLiteral("FTP_CODIGOCTA"));
    if (EsContrato)
        MantenerNombre = true;
    if (trimBlanks(codigo).isEmpty()) {
        if (!pSilencioso)
            ui::msgBox(QStringLiteral("Debe configurar el codigo de cliente!"), ui::Information,
                       QStringLiteral("Aviso"));
        return;
    }
    if (nombreArchivo.isEmpty())
        nombreArchivo = QStringLiteral("DOCUMENTO_TMP");
    extension.remove(u'.');
    QString base = nombreArchivo;
    if (!MantenerNombre)
        base += u'_' + FechaServidor().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString sufijo = extension;
    if (archivoOriginal.contains(QStringLiteral(".html"), Qt::CaseInsensitive)
        || archivoOriginal.contains(QStringLiteral(".css"), Qt::CaseInsensitive)) {
        const QFileInfo info(archivoOriginal);
        base = info.completeBaseName();
        extension = info.suffix();
        sufijo = extension;
    }
    if (shell::programFile(QStringLiteral("kqftp.exe")).isEmpty()) {
        if (!pSilencioso)
            ui::msgBox(QStringLiteral("No se encuentra el cliente FTP KqFTP, comuniquelo a su "
                                      "proveedor de sistemas."),
                       ui::Information, QStringLiteral("Aviso"));
        return;
    }
    QCoreApplication::processEvents();
    QString carpeta;
    if (EsContrato)
        carpeta = QStringLiteral("/Clientes/") + trimBlanks(codigo) + QStringLiteral("/CONTRATOS/");
    else if (EsPresupuesto)
        carpeta = QStringLiteral("/Clientes/") + trimBlanks(codigo)
            + QStringLiteral("/PRESUPUESTOS/");
    else
        carpeta = QStringLiteral("/Clientes/") + codigo + u'/'
            + QDate::currentDate().toString(QStringLiteral("yyyyMM")) + u'/';
    const QString sitio = QStringLiteral("https://") + instalacionCorreo::servidorSubidas();
    // A name already published gets a suffix, so no published file is replaced; except a
    // budget, which its account's stored row names: sent again, it replaces its file.
    QString nombre = base + u'.' + sufijo;
    const bool presupuesto = EsPresupuesto && !EsContrato;
    for (int n = 1; !presupuesto && n < 100
                    && http::exists(sitio + QString::fromLatin1(QUrl::toPercentEncoding(
                                                carpeta + nombre, "/")),
                                    opciones());
         ++n)
        nombre = base + u'_' + QString::number(n) + u'.' + sufijo;
    const QString destino = carpeta + nombre;
    LinkDocumento = sitio + destino;
    if (!SubirArchivoHTTPS(sitio + QStringLiteral("/uploadvb6.aspx"), archivoOriginal, destino))
        LinkDocumento = QStringLiteral("** Error al subir el archivo ") + nombre;
    QCoreApplication::processEvents();
}

bool FrmEnviar::SubirArchivoHTTPS(const QString &sURL, const QString &sRutaArchivo,
                                  const QString &sRutaDestino)
{
    if (!QFileInfo(sRutaArchivo).isFile()) {
        ui::msgBox(QStringLiteral("Error: El archivo especificado no existe: ") + sRutaArchivo,
                   ui::Critical, QStringLiteral("Error"));
        return false;
    }
    const http::Response respuesta =
        http::postFile(sURL + QStringLiteral("?ruta_destino=") + URLEncode(sRutaDestino),
                       sRutaArchivo, QStringLiteral("archivo"), opciones());
    if (!respuesta.completed) {
        ui::msgBox(QStringLiteral("Se produjo un error: ") + respuesta.error, ui::Critical,
                   QStringLiteral("Error"));
        return false;
    }
    if (respuesta.status == 200)
        return true;
    ui::msgBox(QStringLiteral("Error en la subida: ") + QString::number(respuesta.status)
                   + QStringLiteral(" - ") + QString::fromUtf8(respuesta.body),
               ui::Critical, QStringLiteral("Error"));
    return false;
}

QString FrmEnviar::URLEncode(const QString &texto)
{
    QStringEncoder ansi("windows-1252");
    QString resultado;
    for (QChar c : texto) {
        if ((c.isLetter() && c.script() == QChar::Script_Latin) || (c >= u'0' && c <= u'9')
            || c == u'-' || c == u'_' || c == u'.' || c == u'!') {
            resultado += c;
        } else if (c == u' ') {
            resultado += u'+';
        } else {
            QByteArray codigo = ansi.encode(QString(c));
            if (codigo.size() != 1 || ansi.hasError()) {
                codigo = "?";
                ansi.resetState();
            }
            resultado += QStringLiteral("%%1").arg(uchar(codigo[0]), 2, 16, QLatin1Char('0'))
                             .toUpper();
        }
    }
    return resultado;
}
