// The image row of a voucher: the tax QR, the tax authority's logo and the company logo.
#include "printing/voucherdata/corridacomprobantes.h"

#include "printing/voucherdata/cargaarchivo.h"
#include "printing/voucherdata/codigosqr.h"
#include "printing/voucherdata/fmtnrofijo.h"

#include "base/programfolders.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "platform/ado/exception.h"
#include "platform/ado/field.h"
#include "errors/runtimeerror.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "platform/qr/taxqr.h"
#include "platform/shell/shell.h"
#include "platform/text/numbertext.h"
#include "platform/text/regional.h"
#include "settings/config.h"
#include "utilities/fileutils.h"

#include <QDate>
#include <QFileInfo>

namespace {

const char *const rutina = "GrabaQR";

QString soloCifras(QString texto)
{
    return texto.remove(u'-').remove(u' ').remove(u'/');
}

// The digits of a document number, whatever marks it is written with ("28.123.456").
QString cifras(const QString &texto)
{
    QString out;
    for (QChar c : texto)
        if (c.isDigit())
            out += c;
    return out;
}

// A file of the program folder, found without regard to letter case.
QString archivoPrograma(const QString &nombre)
{
    const QString hallado = shell::programFile(nombre);
    return hallado.isEmpty() ? carpetaProgramaConBarra() + nombre : hallado;
}

} // namespace

// The tax authority's code of a currency of the currency table: the setting MonedaAFIP
// followed by the currency's code (group DATOS) when there is one, the table having no
// column for it; else PES for the peso and DOL for currency 2, the dollar by the family's
// convention. Any other currency without its setting stops the QR: a wrong currency would
// send the verification service after a voucher that does not exist.
QString CorridaComprobantes::codigoMonedaAfip(const QString &codigo)
{
    const QString configurado = Cfg(QStringLiteral("MonedaAFIP") + codigo).trimmed();
    if (!configurado.isEmpty())
        return configurado.toUpper();
    if (codigo == u"1")
        return QStringLiteral("PES");
    if (codigo == u"2")
        return QStringLiteral("DOL");
    throw ado::Exception(runtimeerror::InvalidArgument,
                         QStringLiteral("La moneda %1 (%2) no tiene código de moneda de AFIP: "
                                        "configure MonedaAFIP%1.")
                             .arg(codigo, descripcionMoneda(codigo)));
}

// The TASA of a query's first row, empty when it has none.
QString CorridaComprobantes::primeraTasa(const QString &sql)
{
    QString consulta = sql;
    ado::Recordset rs;
    m_db.AbrirRecordset(consulta, rs);
    QString tasa;
    if (rs.state() == ado::adStateOpen && !rs.eof())
        tasa = texto(rs, QStringLiteral("TASA"));
    m_db.CierraRecordset(rs);
    return tasa;
}

// The rate of a foreign currency for the voucher's day: the last one of that day, else the
// last one before it. Without any, the voucher cannot be printed in pesos' place.
QString CorridaComprobantes::cotizacionDelDia(const QString &codigo, const QDate &fecha)
{
    bool esNumero = false;
    const int n = codigo.toInt(&esNumero);
    const QString fechaTexto = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    const auto sinCotizacion = [&] {
        return ado::Exception(runtimeerror::InvalidArgument,
                              QStringLiteral("No hay cotización de la moneda %1 (%2) para el "
                                             "%3 ni para un día anterior.")
                                  .arg(codigo, descripcionMoneda(codigo), fechaTexto));
    };
    if (!esNumero || n < 1)
        throw sinCotizacion();
    const QString columna = QStringLiteral("MONEDA%1").arg(n);
    // 'yyyymmdd' reads as the same day whatever date order the server's login uses.
    const QString dia = DB_Dll::textLiteral(fecha.toString(QStringLiteral("yyyyMMdd")));
    const QString tasa
        = primeraTasa(QStringLiteral("SELECT TOP 1 ") + columna
                      + QStringLiteral(" AS TASA FROM TA_COTIZACION WITH(NOLOCK) WHERE "
                                       "DBO.FN_SOLO_FECHA(FECHA_HORA) <= ")
                      + dia + QStringLiteral(" AND ") + columna
                      + QStringLiteral(" > 0 ORDER BY FECHA_HORA DESC, ID DESC"));
    if (gUtil().TextoAImporte(tasa) <= text::Currency())
        throw sinCotizacion();
    return tasa;
}

// The rate the voucher was booked at, as its journal lines in its currency keep it; empty when
// they keep none. A rate entered later, even the same day, never changes a voucher issued.
QString CorridaComprobantes::cotizacionDelComprobante(const QString &codigo)
{
    bool esNumero = false;
    const int n = codigo.toInt(&esNumero);
    if (!esNumero)
        return {};
    const QString tasa = primeraTasa(
        QStringLiteral("SELECT TOP 1 Cotizacion AS TASA FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ")
        + DB_Dll::textLiteral(tc.trimmed()) + QStringLiteral(" AND SUCURSAL = ")
        + DB_Dll::textLiteral(m_sucursalCpte) + QStringLiteral(" AND NUMERO = ")
        + DB_Dll::textLiteral(m_numeroCpte) + QStringLiteral(" AND LETRA = ")
        + DB_Dll::textLiteral(m_letraCpte) + QStringLiteral(" AND Moneda = ") + QString::number(n)
        + QStringLiteral(" AND Cotizacion > 0 ORDER BY ID"));
    return gUtil().TextoAImporte(tasa) > text::Currency() ? tasa : QString();
}

void CorridaComprobantes::grabaQR()
{
    qr::TaxQr componente;
    QString archivoQR;
    QString resultadoQR;
    QDate fecha;
    paso(rutina, [&] {
        fecha = m_lista->field(QStringLiteral("fecha")).value().toDate();
    });
    paso(rutina, [&] {
        archivoQR = componente.crearArchivo();

        QString codigo = m_moneda.trimmed();
        if (codigo.isEmpty() || codigo == u"0")
            codigo = QStringLiteral("1");
        m_moneda = codigo;
        const QString moneda = codigoMonedaAfip(codigo);
        QVariant cotizacion = QVariant::fromValue<qint16>(1);
        if (codigo != u"1") {
            QString tasa = cotizacionDelComprobante(codigo);
            if (tasa.isEmpty())
                tasa = cotizacionDelDia(codigo, fecha);
            cotizacion = FmtNroFijo(tasa, 13, 6);
            m_cotizacion = tasa;
        }
        resultadoQR = componente.GenerarImagen(
            QVariant::fromValue<qint16>(1), fecha.toString(QStringLiteral("yyyy-MM-dd")),
            soloCifras(Cfg(QStringLiteral("CUIT"))),
            qint32(text::leadingNumber(m_sucursalCpte)),
            qint32(CodigoTipoComprobanteQR(tc, m_letraCpte, m_esFCE,
                                           texto(QStringLiteral("CodCpteAfip")))),
            qint32(text::leadingNumber(m_numeroCpte)),
            FmtNroFijo(m_importe, 13, 2), moneda, cotizacion,
            QVariant::fromValue<qint16>(
                CodigoTipoDocumentoQR(texto(QStringLiteral("documentotipo")))),
            cifras(texto(QStringLiteral("DOCUMENTONUMERO"))), QStringLiteral("E"), m_cae);
    });

    QString logoFiscal = archivoPrograma(QStringLiteral("AFIP.PNG"));
    paso(rutina, [&] {
        QString inicio = Cfg(QStringLiteral("cfgFechaInicioeFacARCA")).trimmed();
        if (inicio.isEmpty()) {
            inicio = QStringLiteral("01/12/2024");
            GrabaDfg(QStringLiteral("cfgFechaInicioeFacARCA"), inicio, QString(), false,
                     QStringLiteral("DATOS"), true, false);
        }
        const QDate desde = text::regional().parseDate(inicio);
        if (desde.isValid() && fecha.isValid() && desde <= fecha)
            logoFiscal = archivoPrograma(QStringLiteral("ARCA.PNG"));
    });

    QString logoEmpresa;
    paso(rutina, [&] {
        logoEmpresa = RutaAbsoluta(Cfg(QStringLiteral("RutaImagenes"))
                                   + QStringLiteral("logo.jpg"));
        if (!ExisteArchivo(logoEmpresa))
            logoEmpresa.clear();
    });

    ejecuta(QStringLiteral("DELETE AUX_MV_CPTEQR WHERE TC = ") + DB_Dll::textLiteral(tc)
                + QStringLiteral(" AND IDCOMPROBANTE = ")
                + DB_Dll::textLiteral(numeroComprobante()),
            rutina);

    ado::Recordset rs;
    paso(rutina, [&] {
        m_db.AbrirRecordset(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), rs,
                            std::nullopt, ado::adOpenDynamic, ado::adLockOptimistic);
        if (rs.state() != ado::adStateOpen)
            return;
        rs.addNew();
        rs.field(QStringLiteral("Usuario")).setValue(gClaveSesion);
        rs.field(QStringLiteral("TC")).setValue(tc);
        rs.field(QStringLiteral("IdComprobante")).setValue(numeroComprobante());
        rs.field(QStringLiteral("muestra_logo")).setValue(muestraLogo);
        // A QR without the authorisation code points at nothing the tax authority can check.
        if (!resultadoQR.trimmed().isEmpty() && m_tieneCAE) {
            ado::Field qrAfip = rs.field(QStringLiteral("QR_AFIP"));
            CargaArchivoEnCampo(qrAfip, archivoQR);
            ado::Field imgAfip = rs.field(QStringLiteral("IMG_AFIP"));
            CargaArchivoEnCampoPorBloques(imgAfip, logoFiscal);
        }
        if (!logoEmpresa.isEmpty()) {
            if (muestraLogo.trimmed().compare(u"NO", Qt::CaseInsensitive) != 0) {
                ado::Field logo = rs.field(QStringLiteral("LOGO_EMPRESA"));
                CargaArchivoEnCampoPorBloques(logo, logoEmpresa);
            }
        } else {
            rs.field(QStringLiteral("muestra_logo")).setValue(QStringLiteral("NO"));
        }
        rs.update();
    });
    m_db.CierraRecordset(rs);
}
