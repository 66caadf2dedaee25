#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/runtimeerror.h"
#include "mail/documentoscorreo.h"
#include "mail/instalacioncorreo.h"
#include "platform/ado/recordset.h"
#include "printing/voucherdata/generaauxiliarcomprobantes.h"
#include "printing/vouchers/printclass.h"
#include "settings/config.h"
#include "utilities/fileutils.h"
#include "settings/randomgen.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>

namespace {

constexpr int ArchivoNoEncontrado = 53; // the language's "file not found"

const QString Apertura = QStringLiteral("<a href='");
const QString Cierre = QStringLiteral("' </a>.");

// The anchor of the budget link placed in the message.
QString anclaLink(const QString &link, const QString &etiqueta)
{
    return Apertura + link + QStringLiteral("'> '") + etiqueta + Cierre;
}

} // namespace

bool FrmEnviar::esPresupuestoConLink() const
{
    return trimBlanks(TC).compare(u"PR", Qt::CaseInsensitive) == 0
        && ValorLinkPresupuesto.compare(u"SI", Qt::CaseInsensitive) == 0;
}

void FrmEnviar::ObtenerLink(const QString &Sucursal, const QString &Numero, const QString &Letra,
                            bool CambiarLink, QString &Archivo, QString &ArchivoAdjunto)
{
    auto *mensaje = qobject_cast<QPlainTextEdit *>(campo(QStringLiteral("Mensaje")));
    const QString contacto =
        QString::number(ObtenerIdContacto(texto(txtfields.indexOf(campo(QStringLiteral("Para"))))));
    const bool presupuesto = esPresupuestoConLink();
    const QString etiqueta = presupuesto
        ? QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI")
        : QString();
    const int indiceMensaje = txtfields.indexOf(mensaje);

    if (CambiarLink) {
        QString trabajo = texto(indiceMensaje);
        const int inicio = trabajo.indexOf(Apertura, 0, Qt::CaseInsensitive);
        if (inicio >= 0) {
            const int fin = trabajo.indexOf(Cierre, 0, Qt::CaseInsensitive);
            if (fin > inicio)
                trabajo = trabajo.left(inicio) + QStringLiteral("\r\n")
                    + trabajo.mid(fin + Cierre.size());
        }
        if (presupuesto)
            setTexto(indiceMensaje, trabajo + QStringLiteral("\r\n")
                                        + anclaLink(LinkPresupuesto(Cuenta, contacto), etiqueta));
        return;
    }

    if (Archivo.isEmpty()) {
        const QString carpeta = CarpetaEnviosCorreo();
        Archivo = carpeta + u'/' + Cuenta + QStringLiteral(".htm");
        PrintClass &impresion = printClass();
        impresion.setTipoDestino(impresion.DestinoArchivo());
        QString tipo = TC;
        GeneraAuxiliarComprobantes(tipo, Sucursal, Numero, Letra, QStringLiteral("0"), 3,
                                   QString(), QString(), QString(), QString(), QString(),
                                   QString(), QString(), false);
        QString seleccion;
        ArchivoAdjunto = ImprimeDocumentoCorreo(TC, IdComprobante, trimBlanks(TC), QString(),
                                                {QString()}, seleccion, Archivo,
                                                carpeta + u'/' + Cuenta + u'1', false);
    }
    // The web page must be there before anything is published.
    if (!QFile(localPath(Archivo)).open(QIODevice::ReadOnly))
        runtimeerror::raise(ArchivoNoEncontrado, Archivo);
    QString nombre = trimBlanks(IdComprobante);
    QString extension = QStringLiteral("PDF");
    bool mantener = true;
    uploadAdjuntoWeb(ArchivoAdjunto, nombre, extension, mantener, false, true);
    ado::Recordset rs;
    gDB_Dll().AbrirRecordset(
        QStringLiteral("select top 1 * from MA_CUENTAS_ARCHIVOS_RELACIONADOS where CUENTA = %1"
                       " and NroPresupuesto = %2")
            .arg(DB_Dll::textLiteral(trimBlanks(Cuenta)),
                 DB_Dll::textLiteral(trimBlanks(IdComprobante))),
        rs);
    const bool existe = !rs.eof();
    gDB_Dll().CierraRecordset(rs);
    if (!existe) {
        const QString ruta = trimBlanks(IdComprobante) + QStringLiteral(".PDF");
        gDB_Dll().gCnn.execute(
            QStringLiteral("insert into MA_CUENTAS_ARCHIVOS_RELACIONADOS (CUENTA, RUTA_ARCHIVO,"
                           " OBSERVACIONES, EsPresupuesto, NroPresupuesto) values"
                           " (%1, %2, %2, %3, %4)")
                .arg(DB_Dll::textLiteral(trimBlanks(Cuenta)), DB_Dll::textLiteral(ruta),
                     DB_Dll::textLiteral(presupuesto ? QStringLiteral("1") : QStringLiteral("0")),
                     DB_Dll::textLiteral(trimBlanks(IdComprobante))));
    }
    WebBrowser1->setVisible(false);
    setTexto(indiceMensaje, anclaLink(LinkPresupuesto(Cuenta, contacto), etiqueta));
    txtAttach->setText(ArchivoAdjunto);
    MostrarAntes = true;
    QFile::remove(localPath(Archivo));
}

QString FrmEnviar::LinkPresupuesto(const QString &id, const QString &idc)
{
    QString base = trimBlanks(Cfg(QStringLiteral("DATABASE_ID_WEB")));
    if (base.isEmpty())
        base = QStringLiteral("106");
    return instalacionCorreo::portalPresupuestos() + QStringLiteral("/ac/budget_file?id=")
        + EncubreId(id) + QStringLiteral("&ib=") + base + QStringLiteral("&idc=")
        + trimBlanks(idc);
}

QString FrmEnviar::EncubreId(const QString &id)
{
    QString oculto;
    for (int k = 0; k < id.size(); ++k) {
        const QChar r1 = QChar(u'0' + int(randomUnit() * 9) + 1);
        const QChar r2 = QChar(u'0' + int(randomUnit() * 9) + 1);
        const QChar c = id.at(k);
        switch (k % 3) {
        case 0: oculto += c + QString(r1) + r2; break;
        case 1: oculto += r1 + QString(c) + r2; break;
        default: oculto += r1 + QString(r2) + c; break;
        }
    }
    return oculto;
}
