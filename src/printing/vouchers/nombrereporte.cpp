#include "printing/vouchers/nombrereporte.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornsistema.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "printing/voucherdata/clavepuesto.h"
#include "printing/vouchers/instalacionimpresion.h"
#include "printing/vouchers/printclass.h"
#include "settings/config.h"
#include "settings/globals.h"

namespace {

bool existeReporte(const QString &ruta)
{
    try {
        return !trimBlanks(ruta).isEmpty() && printClass().ExisteReporte(ruta);
    } catch (...) {
        return false;
    }
}

QString carpetaPrograma()
{
    return carpetaProgramaConBarra();
}

QString formaPorDefecto(const QString &clave)
{
    return carpetaPrograma() + clave + QStringLiteral(".rpt");
}

bool esCompras(const QString &codigo)
{
    try {
        const QString sistema = gDB_Dll()
                                    .DatosTabla(QStringLiteral("V_TA_CPTE"), codigo,
                                                QStringLiteral("SISTEMA"),
                                                QStringLiteral("Codigo"), ado::adBSTR, QString(),
                                                true, false)
                                    .toString();
        return trimBlanks(sistema).compare(u"Compras", Qt::CaseInsensitive) == 0;
    } catch (...) {
        return false;
    }
}

QString formaExistente(const QString &ruta)
{
    return existeReporte(ruta) ? ruta : QString();
}

// A form of the voucher type ("FC" of "FC-A"), else the purchase form.
QString formaDelTipo(const QString &clave)
{
    const QString compras = carpetaPrograma() + QStringLiteral("CpteCompras.RPT");
    for (int largo : {2, 3, 4}) {
        if (clave.size() == largo + 2 && clave.at(largo) == u'-')
            return formaExistente(carpetaPrograma() + clave.left(largo) + QStringLiteral(".RPT"));
    }
    QString nombre = esCompras(clave) ? formaExistente(compras) : QString();
    if (trimBlanks(nombre).isEmpty()) {
        const QString tipo = clave.contains(u'-') ? clave.left(clave.indexOf(u'-')) : clave;
        nombre = esCompras(tipo) ? formaExistente(compras) : QString();
    }
    return nombre;
}

QString texto(const ado::Recordset &rs, const QString &campo)
{
    return gUtil().TextoDeCampo(rs.field(campo));
}

bool verdadero(const QString &valor)
{
    const QString v = trimBlanks(valor);
    return v == u"1" || v == u"-1" || v.compare(u"true", Qt::CaseInsensitive) == 0
        || v.compare(u"verdadero", Qt::CaseInsensitive) == 0;
}

QDate comoFecha(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    return text::regional().parseDateTime(valor.toString().left(19).replace(u'T', u' ')).date();
}

// The run of one choice: its key, its working values and its steps.
class EleccionReporte
{
public:
    EleccionReporte(const QString &clave, const QString &usuario, ArchivosReporte &archivos,
                    const QString &idComprobante)
        : m_clave(clave)
        , m_usuario(usuario)
        , m_archivos(archivos)
        , m_id(idComprobante)
        , m_pasos(QStringLiteral("NombreReporte$"), Steps::RetryIgnore)
    {}

    QString elige()
    {
        if (m_clave.contains(u'-'))
            m_tipo = m_clave.left(m_clave.indexOf(u'-'));
        m_pasos.run([&] { pruebaElectronico(); });
        m_base = m_clave;
        for (const char *e : {"EEFC-E", "EENC-E", "EEND-E"})
            if (m_clave.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
                m_base = m_clave.mid(2);
        m_pasos.run([&] { buscaEnTabla(); });
        if (!m_pasos.left() && trimBlanks(m_tipo).compare(u"RM", Qt::CaseInsensitive) == 0
            && m_id.endsWith(u'R', Qt::CaseInsensitive))
            reglaRemito();
        if (!m_pasos.left() && m_electronico)
            reglaElectronico();
        gDB_Dll().CierraRecordset(m_rs);
        return m_resultado;
    }

private:
    void pruebaElectronico()
    {
        ado::Recordset rs;
        gDB_Dll().AbrirRecordset(
            QStringLiteral("SELECT Fecha_CPTE FROM V_MV_CPTE_ELECTRONICOS with(nolock) WHERE TC = ")
                + DB_Dll::textLiteral(m_tipo) + QStringLiteral(" AND IDCOMPROBANTE = ")
                + DB_Dll::textLiteral(trimBlanks(m_id)),
            rs);
        m_electronico = !rs.eof();
        if (m_electronico)
            m_fecha = rs.field(QStringLiteral("Fecha_CPTE")).value();
        gDB_Dll().CierraRecordset(rs);
    }

    bool leeFila(const QString &condicion)
    {
        gDB_Dll().AbrirRecordset(
            QStringLiteral("SELECT Archivo, Archivo2, Archivo3, Archivo4 FROM TA_REPORTES "
                           "with(nolock) WHERE ")
                + condicion,
            m_rs);
        return !m_rs.eof();
    }

    QString archivo(int n) const
    {
        const QString campo = n == 1 ? QStringLiteral("Archivo")
                                     : QStringLiteral("Archivo") + QString::number(n);
        return instalacionImpresion::traduceRuta(texto(m_rs, campo));
    }

    void llenaPorColumna()
    {
        m_resultado = VerificaArchivoReporte(archivo(1), m_base);
        for (int n = 1; n <= 4; ++n)
            m_archivos[n - 1] = VerificaArchivoReporte(archivo(n), m_base);
    }

    void buscaEnTabla()
    {
        const QString primera = trimBlanks(
            trimBlanks(m_usuario).isEmpty() ? ClavePuesto() + u'|' + m_base : m_base);
        if (leeFila(QStringLiteral("NOMBRE = ") + DB_Dll::textLiteral(primera))) {
            llenaPorColumna();
            m_primeraBusqueda = true;
        } else if (leeFila(QStringLiteral("NOMBRE = ") + DB_Dll::textLiteral(trimBlanks(m_base)))) {
            m_resultado = VerificaArchivoReporte(archivo(1), m_base);
            m_archivos[0] = VerificaArchivoReporte(archivo(1), m_base);
            for (int n = 2; n <= 4; ++n)
                m_archivos[n - 1] = trimBlanks(archivo(n)).isEmpty()
                    ? m_archivos[n - 2]
                    : VerificaArchivoReporte(archivo(n), m_base);
        } else if (m_base.compare(u"LiqOpg", Qt::CaseInsensitive) == 0
                   && leeFila(QStringLiteral("NOMBRE IN ('OPG-X', 'PG-X')"))) {
            llenaPorColumna();
        } else {
            m_resultado = VerificaArchivoReporte(QString(), m_base);
            for (QString &slot : m_archivos)
                slot = VerificaArchivoReporte(QString(), m_base);
        }
    }

    void todasLasRanuras(const QString &ruta)
    {
        m_resultado = ruta;
        for (QString &slot : m_archivos)
            slot = ruta;
    }

    QString configurada(const QString &clave) const
    {
        return instalacionImpresion::traduceRuta(trimBlanks(Cfg(clave)));
    }

    void reglaRemito()
    {
        QString unidad;
        m_pasos.run([&] {
            unidad = gDB_Dll()
                         .DatosTabla(QStringLiteral("V_MV_CPTE"), m_id,
                                     QStringLiteral("UNEGOCIO"), QStringLiteral("IDCOMPROBANTE"),
                                     ado::adBSTR, QStringLiteral("TC = 'RM'"), true, false)
                         .toString();
        });
        if (m_pasos.left() || trimBlanks(unidad).isEmpty())
            return;
        bool fila = false;
        QString ruta;
        m_pasos.run([&] {
            ado::Recordset rs;
            gDB_Dll().AbrirRecordset(
                QStringLiteral("SELECT ruta_reporte FROM V_TA_UNIDADNEGOCIO with(nolock) WHERE "
                               "CODIGO = ")
                    + DB_Dll::textLiteral(gUtil().AlineaDerecha(trimBlanks(unidad), 4)),
                rs);
            fila = !rs.eof();
            if (fila)
                ruta = instalacionImpresion::traduceRuta(trimBlanks(texto(rs, QStringLiteral("ruta_reporte"))));
            gDB_Dll().CierraRecordset(rs);
        });
        if (m_pasos.left())
            return;
        if (fila && !ruta.isEmpty()) {
            const QString forma = gUtil().CarpetaConBarra(ruta) + QStringLiteral("RM-R.rpt");
            if (existeReporte(forma))
                todasLasRanuras(forma);
            return;
        }
        m_pasos.run([&] {
            const QString carpeta = configurada(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
            const QString forma = gUtil().CarpetaConBarra(carpeta) + QStringLiteral("RM-R.rpt");
            if (!carpeta.isEmpty() && existeReporte(forma))
                todasLasRanuras(forma);
        });
    }

    QString carpetaConfigurada() const
    {
        const QString propia = configurada(
            trimBlanks(gSistema().NombreComputadora()).toUpper()
            + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA"));
        return propia.isEmpty() ? configurada(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"))
                                : propia;
    }

    void reglaElectronico()
    {
        QDate inicioQR;
        m_pasos.run([&] {
            QString valor = trimBlanks(Cfg(QStringLiteral("FechaInicioeFacQR")));
            if (valor.isEmpty())
                valor = QStringLiteral("01/03/2021");
            inicioQR = text::regional().parseDate(valor);
            if (!inicioQR.isValid())
                runtimeerror::raise(runtimeerror::TypeMismatch, valor);
        });
        QString carpeta;
        m_pasos.run([&] {
            ado::Recordset rs;
            gDB_Dll().AbrirRecordset(
                QStringLiteral("SELECT usaefc, ruta_reporte FROM V_TA_UNIDADNEGOCIO with(nolock) "
                               "WHERE LTRIM(PDV) = ")
                    + DB_Dll::textLiteral(trimBlanks(m_id.left(4))),
                rs);
            if (!rs.eof()) {
                const QString ruta = instalacionImpresion::traduceRuta(
                    trimBlanks(texto(rs, QStringLiteral("ruta_reporte"))));
                carpeta = verdadero(texto(rs, QStringLiteral("usaefc"))) && !ruta.isEmpty()
                    ? ruta
                    : carpetaConfigurada();
            } else if (!m_primeraBusqueda) {
                carpeta = carpetaConfigurada();
            }
            gDB_Dll().CierraRecordset(rs);
        });
        if (m_pasos.left() || carpeta.isEmpty())
            return;
        m_pasos.run([&] {
            QString forma = gUtil().CarpetaConBarra(carpeta) + u'e' + m_base
                + QStringLiteral(".RPT");
            const QDate fecha = comoFecha(m_fecha);
            if (!m_fecha.isNull() && !fecha.isValid())
                runtimeerror::raise(runtimeerror::TypeMismatch, m_fecha.toString());
            if (inicioQR > fecha)
                forma.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"),
                              Qt::CaseInsensitive);
            todasLasRanuras(VerificaArchivoReporte(forma, m_base));
        });
    }

    QString m_clave;
    QString m_usuario;
    ArchivosReporte &m_archivos;
    QString m_id;
    Steps m_pasos;
    QString m_tipo;
    QString m_base;
    bool m_electronico = false;
    QVariant m_fecha;
    bool m_primeraBusqueda = false;
    QString m_resultado;
    ado::Recordset m_rs;
};

} // namespace

QString NombreReporte(const QString &ClaveReporte, const QString &Usuario,
                      ArchivosReporte &Archivos, const QString &IdComprobante)
{
    return EleccionReporte(ClaveReporte, Usuario, Archivos, IdComprobante).elige();
}

QString VerificaArchivoReporte(const QString &NombreArchivo, const QString &ClaveBase)
{
    const QString porDefecto = formaPorDefecto(ClaveBase);
    QString nombre = NombreArchivo;
    if (trimBlanks(nombre).isEmpty()) {
        nombre = porDefecto;
        if (!existeReporte(nombre))
            nombre = formaDelTipo(ClaveBase);
    }
    if (!trimBlanks(nombre).endsWith(QStringLiteral(".RPT"), Qt::CaseInsensitive))
        nombre = carpetaPrograma() + nombre + QStringLiteral(".rpt");
    if (!existeReporte(nombre)) {
        ui::msgBox(QStringLiteral("No se encuentra el Archivo ") + nombre + QStringLiteral(" (")
                       + ClaveBase + QStringLiteral(")")
                       + QStringLiteral(" por favor verifique la configuración de Reportes")
                       + QStringLiteral("\r\n Se tomara en su lugar el formulario ") + porDefecto,
                   ui::Critical, QStringLiteral("Aviso al Operador"));
        nombre = porDefecto;
    }
    return nombre;
}
