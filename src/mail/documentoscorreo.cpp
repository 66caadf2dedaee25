#include "mail/documentoscorreo.h"
#include "mail/documentoscorreo_seam.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "mail/emailaux.h"
#include "mail/sinpreguntas.h"
#include "platform/ado/recordset.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "printing/voucherdata/esunode.h"
#include "printing/voucherdata/generaauxiliarcomprobantes.h"
#include "printing/receipts/formulasreporte.h"
#include "printing/receipts/recibopagocobranza.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "printing/vouchers/imprimircomprobante.h"
#include "printing/vouchers/printclass.h"
#include "settings/config.h"
#include "utilities/fileutils.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <optional>

namespace {

DatosComprobanteCorreo datosComprobante;

qint32 entero(const QString &clave)
{
    return qint32(gUtil().TextoAImporte(Cfg(clave)).toDouble());
}

struct Certificado
{
    const char *columna;
    const char *tipo;
    const char *clave;
};

const Certificado Certificados[] = {
    {"LIVA_Ret_IBtos", "IBR", "RETIBR"},
    {"LIVA_Ret_Ganancias", "GAN", "RETIGAN"},
    {"LIVA_Ret_Perc", "IVA", "RETIVA"},
};

bool tieneRetencion(const Certificado &c, const QString &tc, const QString &idComprobante,
                    const QString &cuenta)
{
    ado::Recordset rs;
    gDB_Dll().AbrirRecordset(
        QStringLiteral("select top 1 * from MV_ASIENTOS where tc = %1 and SUCURSAL = %2"
                       " and NUMERO = %3 and LETRA = %4 and cuenta = %5 and %6 > 0")
            .arg(DB_Dll::textLiteral(tc), DB_Dll::textLiteral(idComprobante.mid(0, 4)),
                 DB_Dll::textLiteral(idComprobante.mid(4, 8)),
                 DB_Dll::textLiteral(idComprobante.mid(12, 1)), DB_Dll::textLiteral(cuenta),
                 QLatin1String(c.columna)),
        rs);
    const bool hay = !rs.eof();
    gDB_Dll().CierraRecordset(rs);
    return hay;
}

QString nivel(const QString &carpeta, const QString &nombre)
{
    const QString ruta = gUtil().CarpetaConBarra(carpeta) + nombre;
    if (!QDir().mkpath(localPath(ruta)))
        runtimeerror::raise(runtimeerror::PathFileAccess, ruta);
    return ruta;
}

} // namespace

void setDatosComprobanteCorreo(DatosComprobanteCorreo datos)
{
    datosComprobante = std::move(datos);
}

FormatoAdjunto formatoAdjunto()
{
    FormatoAdjunto f;
    f.texto = trimBlanks(Cfg(QStringLiteral("eMail_formatoadjunto")));
    if (f.texto.isEmpty())
        f.texto = QStringLiteral("PDF");
    f.pdf = f.texto.compare(u"PDF", Qt::CaseInsensitive) == 0;
    f.textoImpresion = f.pdf ? QStringLiteral("RPT") : f.texto;
    const QString t = f.textoImpresion.toUpper();
    if (t == u"HTML" || t == u"HTM")
        f.codigo = 22;
    else if (t == u"RTF")
        f.codigo = 15;
    else if (t == u"XLS")
        f.codigo = 25;
    else if (t == u"RPT")
        f.codigo = 7;
    return f;
}

QString CarpetaEnviosCorreo()
{
    // The levels get no read-only or hidden attributes: here they would stop our own writes.
    QString ruta = nivel(carpetaTemporalCorreo(), QStringLiteral("E-MAILS"));
    ruta = nivel(ruta, QStringLiteral("ENVIOS"));
    ruta = nivel(ruta, text::regional().formatDate(QDate::currentDate()).replace(u'/', u'-'));
    return nivel(ruta, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).replace(u':', u'.'));
}

QString ImprimeDocumentoCorreo(const QString &TC, const QString &IdComprobante,
                               const QString &ClaveReporte, const QString &Reporte,
                               const QStringList &Formulas, QString &FormulaSeleccion,
                               const QString &html, const QString &base, bool pantalla)
{
    PrintClass &impresion = printClass();
    const FormatoAdjunto formato = formatoAdjunto();
    QString adjunto = base + u'.' + formato.textoImpresion;
    const QString pdf = base + u'.' + formato.texto;
    impresion.Opcion(QStringLiteral("PrintFileName"), html);
    impresion.Opcion(QStringLiteral("PrintFileType"), QStringLiteral("22"));
    QList<QPair<int, QString>> otras;
    // A format the print class does not know is not written; the e-mail then misses it.
    if (!pantalla && formato.codigo != 0)
        otras.append({formato.codigo, adjunto});
    if (!pantalla && formato.pdf)
        otras.append({31, pdf});
    gImpresion().setSalidasAdicionales(otras);
    QStringList sortFields{QString()};
    qint16 destino = impresion.TipoDestino();
    bool contable = false;
    try {
        ImprimirComprobante(TC, IdComprobante, QStringLiteral("0"), ClaveReporte, sortFields,
                            FormulaSeleccion, Formulas, destino, false, QString(), Reporte,
                            contable, true);
    } catch (...) {
        gImpresion().setSalidasAdicionales({});
        throw;
    }
    gImpresion().setSalidasAdicionales({});
    return formato.pdf ? pdf : adjunto;
}

DocumentosCorreo GeneraDocumentosCorreo(QString &Cuenta, QString &TC,
                                        const QString &IdComprobante, bool PorPantalla,
                                        Steps &pasosDelLlamador)
{
    DocumentosCorreo r;
    const QString rutina = QStringLiteral("Aceptar");
    const QString log = errorlog::logPathIn(carpetaTemporalConBarra());
    DB_Dll::Desatendido baseDesatendida(gDB_Dll(), !PorPantalla);
    std::optional<SinPreguntas> sinPreguntas;
    if (!PorPantalla)
        sinPreguntas.emplace(log, rutina);
    const auto preguntas = [&] { return sinPreguntas ? sinPreguntas->preguntas() : 0; };
    int preguntasImpresiones = 0;
    Steps desatendidos(
        [&](const ado::Error &error) {
            errorlog::writeLine(log, rutina, error, ui::AnswerIgnore);
            ++r.fallasDatos;
            return int(ui::AnswerIgnore);
        },
        Steps::Ignore);
    Steps &pasos = PorPantalla ? pasosDelLlamador : desatendidos;
    const auto sinFallas = [&] {
        return PorPantalla || (r.fallasDatos == 0 && preguntas() == preguntasImpresiones);
    };
    const QString recibido = TC;
    const QString sucursal = IdComprobante.mid(0, 4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    QString carpeta;
    QString seleccion;
    FormulasReporte formulas;

    // One document: the HTML export and the attachment of type `tipo`.
    const auto documento = [&](const QString &clave, const QString &reporte,
                               const QString &tipo) {
        QString adjunto;
        const int antes = preguntas();
        pasos.run([&] {
            r.html = carpeta + u'/' + Cuenta + u'_' + tipo + QStringLiteral(".htm");
            adjunto = ImprimeDocumentoCorreo(recibido, IdComprobante, clave, reporte,
                                             formulas.paraImprimir(), seleccion, r.html,
                                             carpeta + u'/' + Cuenta + u'_' + tipo + u'1',
                                             PorPantalla);
        });
        // A print that met a question (answered unseen) may have left its file short.
        preguntasImpresiones += preguntas() - antes;
        if (!PorPantalla && !adjunto.isEmpty()
            && (!ExisteArchivo(adjunto) || preguntas() != antes))
            r.faltantes << QFileInfo(adjunto).fileName();
        return adjunto;
    };

    pasos.run([&] {
        if (trimBlanks(Cuenta).isEmpty())
            Cuenta = IdComprobante;
    });
    pasos.run([&] { carpeta = CarpetaEnviosCorreo(); });
    pasos.run([&] {
        r.html = carpeta + u'/' + Cuenta + u'_' + trimBlanks(TC) + QStringLiteral(".htm");
    });
    pasos.run([&] {
        PrintClass &impresion = printClass();
        impresion.setTipoDestino(PorPantalla ? impresion.DestinoPantalla()
                                             : impresion.DestinoArchivo());
    });
    pasos.run([&] {
        if (EsUnoDe(trimBlanks(TC), {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"}))
            seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= '") + trimBlanks(Cuenta) + u'\'';
    });
    if (pasos.left())
        return r;

    if (EsUnoDe(trimBlanks(TC), {"@CJA"})) {
        // A cash closing has no document of its own.
    } else if (EsUnoDe(trimBlanks(TC), {"CB", "CBCT", "CBFP"})) {
        pasos.run([&] {
            r.fallasDatos += GeneraAuxiliarRecibo_PagoCobranza(
                trimBlanks(TC), sucursal, numero, letra, QString(), formulas,
                entero(QStringLiteral("CobranzasCopiasPorPagina")),
                entero(QStringLiteral("CobranzasItems")));
        });
        if (sinFallas())
            r.adjunto = documento(TC, QString(), trimBlanks(TC));
    } else if (EsUnoDe(trimBlanks(TC), {"PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) {
        pasos.run([&] {
            r.fallasDatos += GeneraAuxiliarRecibo_PagoCobranza(
                trimBlanks(TC), sucursal, numero, letra, Cuenta, formulas,
                entero(QStringLiteral("CobranzasCopiasPorPagina")),
                entero(QStringLiteral("CobranzasItems")));
        });
        if (sinFallas()) {
            const QString pago = documento(QStringLiteral("LiqOPG"), QString(), trimBlanks(TC));
            formulas = FormulasReporte();
            QStringList adjuntos{pago};
            for (const Certificado &c : Certificados) {
                bool hay = false;
                pasos.run([&] { hay = tieneRetencion(c, recibido, IdComprobante, Cuenta); });
                if (pasos.left())
                    return r;
                if (!hay)
                    continue;
                TC = QLatin1String(c.tipo);
                const QString certificado =
                    documento(QLatin1String(c.clave), QString(), QLatin1String(c.tipo));
                if (pasos.left())
                    return r;
                if (!trimBlanks(certificado).isEmpty())
                    adjuntos << trimBlanks(certificado);
            }
            r.adjunto = adjuntos.join(u';').replace(QStringLiteral(";;"), QStringLiteral(";"));
        }
    } else {
        bool rechazada = false;
        pasos.run([&] {
            QString tipo = trimBlanks(TC);
            const int fallas = datosComprobante
                ? datosComprobante(tipo, sucursal, numero, letra)
                : GeneraAuxiliarComprobantes(tipo, sucursal, numero, letra, QStringLiteral("0"),
                                             3, QString(), QString(), QString(), QString(),
                                             QString(), QString(), QString(), false,
                                             &r.avisos);
            // A refused selection (-1) wrote nothing: its document is missing, and it never
            // cancels a failure counted before.
            if (fallas < 0)
                rechazada = true;
            else
                r.fallasDatos += fallas;
        });
        if (rechazada)
            r.faltantes << Cuenta + u'_' + trimBlanks(TC) + QStringLiteral("1.")
                    + formatoAdjunto().texto;
        else if (sinFallas())
            r.adjunto = documento(TC, QStringLiteral("Todos"), trimBlanks(TC));
    }
    // Questions met outside the prints count with the data's failures.
    r.fallasDatos += preguntas() - preguntasImpresiones;
    if (!sinFallas())
        r.adjunto.clear();
    if (pasos.left())
        return r;
    TC = recibido;
    return r;
}
