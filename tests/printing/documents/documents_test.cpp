// Every shipped report file as the document a customer or supplier receives: the voucher's
// print data prepared by the real run, printed through the driver with the shipped form to a
// PDF, and read back as text.
#include "tests/printing/vouchers/voucherfixture.h"

#include "printing/receipts/formulasreporte.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "printing/vouchers/imprimircomprobante.h"
#include "printing/vouchers/preparacomprobante.h"
#include "settings/snapshot.h"
#include "tests/support/pdftext.h"
#include "printing/vouchers/printclass_seam.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString Defaults = QStringLiteral(KQ_DEFAULT_REPORTS_DIR);
// A supplier's name longer than its line.
const QString Largo = QStringLiteral("Aserradero Los Andes S.A. - Industria Maderera, Forestal y "
                                     "Agropecuaria, Transporte de Cargas");

// A company in La Plata selling to a hardware store; every voucher has the same two item lines
// (2 x 100 and 1 x 50 before VAT at 21 %), so letter B prints 242,00 + 60,50 = 302,50 and
// letter A 250,00 + 52,50 of VAT = 302,50.
class DocumentsTest : public VoucherTest
{
protected:
    DocumentsTest()
    {
        setPrintClass(nullptr);
        // Prices kept to four decimals, as stores selling by the metre keep them.
        decimalesAntes = gCantidadDecimales;
        gCantidadDecimales = QStringLiteral("4");
        gImpresion() = VornImpresion();
        gImpresion().setCarpetaReportes(Defaults + u'/');
        const std::pair<const char *, const char *> ajustes[] = {
            {"NOMBRE", "D'Angelo Hnos. S.A."}, {"cuit", "30-71234567-9"},
            {"CONDIVAEMPRESA", "1"}, {"INICIOACTIVIDADES", "01/03/2010"},
            {"NROINGRESOSBRUTOS", "901-123456-7"}, {"CALLE", "Av. San Martín"},
            {"NUMERO", "1234"}, {"CPOSTAL", "1900"}, {"LOCALIDAD", "La Plata"},
            {"PROVINCIA", "Buenos Aires"}, {"TELEFONO", "221 555-0101"},
        };
        for (const auto &[clave, valor] : ajustes)
            setting(QString::fromUtf8(clave), QString::fromUtf8(valor));
        tdb.exec(QStringLiteral(
            "INSERT INTO TA_CONDIVA VALUES ('1', 'Responsable Inscripto'),"
            " ('5', 'Consumidor Final');"
            "INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES"
            " ('CL0042', 'Ferretería El Tornillo S.R.L.');"
            "INSERT INTO MA_CUENTASADIC (Codigo, Calle, Numero, CodPostal, Localidad) VALUES"
            " ('CL0042', 'Calle 7', '845', '1900', 'La Plata');"));
    }
    ~DocumentsTest() override
    {
        gImpresion() = VornImpresion();
        gCantidadDecimales = decimalesAntes;
    }
    QString decimalesAntes;

    // A sales voucher of the store with the two item lines, stored before VAT or, as a B
    // voucher other than an invoice or credit note keeps them, with it.
    void comprobante(const QString &tc, const QString &numero, bool conIva, double importe)
    {
        const double iva = conIva ? 1.21 : 1.0;
        tdb.exec(QStringLiteral(
                     "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta,"
                     " RazonSocial, CodCpteAfip, Moneda, Importe, DocumentoTipo, DocumentoNumero,"
                     " UNegocio, CondicionIva) VALUES ('%1', '%2', 0, '2024-12-05 00:00:00',"
                     " 'CL0042', 'Ferretería El Tornillo S.R.L.', '', '1', %3, 'CUIT',"
                     " '30-70999888-1', '', '1');"
                     "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo,"
                     " Descripcion, IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA,"
                     " CANTIDAD_ORIGEN) VALUES"
                     " ('%1', '%2', 0, 'A1', 'Tornillo 6 mm', 'UN', 2, %4, %5, 100, 21, 2),"
                     " ('%1', '%2', 0, 'A2', 'Caja', 'UN', 1, %6, %6, 50, 21, 1)")
                     .arg(tc, numero)
                     .arg(importe)
                     .arg(100 * iva)
                     .arg(200 * iva)
                     .arg(50 * iva));
    }

    void electronico(const QString &tc, const QString &numero, const QString &codigoAfip)
    {
        tdb.exec(QStringLiteral(
                     "UPDATE V_MV_CPTE SET CodCpteAfip = '%3' WHERE TC = '%1' AND"
                     " IdComprobante = '%2';"
                     "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IdComprobante, CAE, VtoCAE,"
                     " Fecha_CPTE) VALUES ('%1', '%2', '74123456789012', '2024-12-15 00:00:00',"
                     " '2024-12-05 00:00:00')")
                     .arg(tc, numero, codigoAfip));
    }

    // The voucher's data prepared and its document printed to a PDF, as text on one line.
    QString documento(const QString &tc, const QString &numero, const QString &cuenta,
                      const QString &clave, const QString &reporte)
    {
        const QString nombre = (reporte.isEmpty() ? clave : reporte) + u'-' + numero;
        const QString pdf = tempDir.filePath(nombre + QStringLiteral(".pdf"));
        FormulasReporte formulas;
        // The work-order authorisation prints the work order's data.
        PreparaDatosImpresion(tc == u"AutOt" ? QStringLiteral("OT") : tc, numero, cuenta,
                              formulas);
        VornImpresion &p = gImpresion();
        p.setTipoDestino(p.DestinoArchivo());
        p.Opcion(QStringLiteral("PrintFileName"), pdf);
        p.Opcion(QStringLiteral("PrintFileType"), QStringLiteral("31"));
        QStringList sortFields{QString()};
        QString seleccion;
        qint16 destino = p.DestinoArchivo();
        bool contable = false;
        ImprimirComprobante(tc, numero, QStringLiteral("0"), clave, sortFields, seleccion,
                            formulas.paraImprimir(), destino, false, QString(),
                            reporte.isEmpty() ? QStringLiteral("Todos") : reporte, contable,
                            true);
        ultimoPdf = pdf;
        ultimoCrudo = pdfText(pdf).replace(QChar(0x00A0), u' ');
        if (const QByteArray shots = qgetenv("KQ_SCREENSHOT_DIR"); !shots.isEmpty())
            for (int n = 1; n <= int(ultimoCrudo.split(u'\f', Qt::SkipEmptyParts).size()); ++n)
                pdfPage(pdf, n, 100).save(QString::fromLocal8Bit(shots) + QStringLiteral("/document-")
                                          + nombre + (n > 1 ? QStringLiteral("-%1").arg(n) : QString())
                                          + QStringLiteral(".png"));
        return QString(ultimoCrudo).replace(QRegularExpression(QStringLiteral("\\s+")),
                                            QStringLiteral(" "));
    }

    // What a phone's reader makes of the QR of the last document's last page: the JSON the
    // tax authority's address carries, empty when the page has no QR.
    QJsonObject qrDelDocumento()
    {
        const QString png = tempDir.filePath(QStringLiteral("qr.png"));
        pdfPage(ultimoPdf, int(ultimoCrudo.split(u'\f', Qt::SkipEmptyParts).size()), 200)
            .save(png);
        const QString leido = qrText(png);
        const QString base = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
        if (!leido.startsWith(base))
            return {};
        return QJsonDocument::fromJson(QByteArray::fromBase64(leido.mid(base.size()).toLatin1()))
            .object();
    }

    // A sales voucher's header without lines, and its lines, each as the row gives them.
    void cabecera(const char *tc, const char *numero, double importe)
    {
        tdb.exec(QStringLiteral(
                     "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta,"
                     " RazonSocial, CodCpteAfip, Moneda, Importe, DocumentoTipo,"
                     " DocumentoNumero, UNegocio, CondicionIva) VALUES ('%1', '%2', 0,"
                     " '2024-12-05 00:00:00', 'CL0042', 'Ferretería El Tornillo S.R.L.', '',"
                     " '1', %3, 'CUIT', '30-70999888-1', '', '1')")
                     .arg(QString::fromUtf8(tc), QString::fromUtf8(numero),
                          QString::number(importe, 'f', 2)));
    }
    void linea(const char *tc, const char *numero, const QString &valores)
    {
        tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdArticulo,"
                                " Descripcion, IdUnidad, Cantidad, Importe, Total,"
                                " Importe_S_IVA, AlicIVA) VALUES ('%1', '%2', %3)")
                     .arg(QString::fromUtf8(tc), QString::fromUtf8(numero), valores));
    }

    // Vouchers as an inspector or an accountant reads them: a consumer's DNI with its dots,
    // vouchers in euros and in dollars (the latter of a day without a rate), an A invoice with
    // items, labour, freight, an exempt line and a perception, VAT rounded by line, invoices of
    // 30 and 45 lines, prices of four decimals, an M invoice with an untaxed line, the credit
    // note of a credit invoice and a credit note stored negative.
    void formasQueUnInspectorMira()
    {
        setting(QStringLiteral("MonedaAFIP3"), QStringLiteral("060"));
        setting(QStringLiteral("CBU"), QStringLiteral("0110599520000001234567"));
        tdb.exec(QStringLiteral(
            "INSERT INTO ta_monedas VALUES ('1', 'Pesos'), ('2', 'Dólares'), ('3', 'Euros');"
            "INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES"
            " ('2024-12-05 09:00:00', 1000, 1050.25), ('2024-12-09 09:00:00', 1100, 1150)"));
        const struct { const char *tc, *numero, *afip; double importe; } simples[] = {
            {"FC", "000100000130B", "6", 302.5},  {"FC", "000100000131A", "1", 302.5},
            {"FC", "000100000132A", "1", 302.5},  {"NC", "000100000142A", "203", 302.5},
            {"NC", "000100000138B", "8", -302.5},
        };
        for (const auto &v : simples) {
            comprobante(QString::fromUtf8(v.tc), QString::fromUtf8(v.numero), false, v.importe);
            electronico(QString::fromUtf8(v.tc), QString::fromUtf8(v.numero),
                        QString::fromUtf8(v.afip));
        }
        tdb.exec(QStringLiteral(
            "UPDATE V_MV_CPTE SET DocumentoTipo = 'DNI', DocumentoNumero = '28.123.456' WHERE"
            " IdComprobante = '000100000130B';"
            "UPDATE V_MV_CPTE SET Moneda = '3' WHERE IdComprobante = '000100000131A';"
            "UPDATE V_MV_CPTE SET Moneda = '2', Fecha = '2024-12-07 00:00:00' WHERE"
            " IdComprobante = '000100000132A';"));
        // 200 + 500 exempt of items, 200 of labour and 300 of freight at 21 %, 30 of perception.
        cabecera("FC", "000100000133A", 1377);
        linea("FC", "000100000133A", "'A1', 'Tornillo 6 mm', 'UN', 2, 100, 200, 100, 21");
        linea("FC", "000100000133A",
              "'A4', 'Libro técnico de instalaciones', 'UN', 1, 500, 500, 500, 0");
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTETAREAS (TC, IdComprobante, IDTAREA, Descripcion, Horas,"
            " ValorHora, Total, valorHora_S_Iva) VALUES ('FC', '000100000133A', 'T01',"
            " 'Mano de obra de instalación', 120, 121, 200, 100);"
            "INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, Tipo_Obs, Observacion, Importe,"
            " Importe_S_IVA) VALUES ('FC', '000100000133A', 'OC', 'Flete a domicilio', 363, 300)"));
        electronico(QStringLiteral("FC"), QStringLiteral("000100000133A"), QStringLiteral("1"));
        // Three lines of 10,01: 2,10 of VAT each, 6,30 in all as the voucher keeps it.
        cabecera("FC", "000100000134A", 36.33);
        for (int i = 0; i < 3; ++i)
            linea("FC", "000100000134A",
                  QStringLiteral("'A5', 'Arandela', 'UN', 1, 10.01, 10.01, 10.01, 21"));
        // 30 lines of 10 to 300 before VAT.
        cabecera("FC", "000100000135A", 5626.5);
        for (int i = 1; i <= 30; ++i)
            linea("FC", "000100000135A",
                  QStringLiteral("'P%1', 'Producto %1', 'UN', 1, %2, %2, %2, 21")
                      .arg(i, 2, 10, QChar(u'0'))
                      .arg(i * 10));
        electronico(QStringLiteral("FC"), QStringLiteral("000100000135A"), QStringLiteral("1"));
        // 45 lines kept with their VAT, a million and more in all.
        cabecera("FC", "000100000139B", 1001016);
        for (int i = 1; i <= 45; ++i)
            linea("FC", "000100000139B",
                  QStringLiteral("'P%1', 'Producto %1', 'UN', 1, %2, %2, %3, 21")
                      .arg(i, 2, 10, QChar(u'0'))
                      .arg(i == 45 ? 33016 : 22000)
                      .arg(i == 45 ? 27285.95 : 18181.82));
        // Prices of four decimals, a quantity with a decimal and one in thousands.
        cabecera("FC", "000100000140B", 148.4);
        linea("FC", "000100000140B",
              "'A6', 'Cable por metro', 'MT', 1000, 0.1234, 123.4, 0.102, 21");
        linea("FC", "000100000140B", "'A2', 'Caja', 'UN', 2.5, 10, 25, 8.26, 21");
        // A customer with a long name and address.
        comprobante(QStringLiteral("FC"), QStringLiteral("000100000143B"), false, 302.5);
        tdb.exec(QStringLiteral(
            "UPDATE V_MV_CPTE SET Cuenta = 'CL0099', RazonSocial = 'Cooperativa de Provisión de"
            " Obras y Servicios Públicos, Vivienda y Consumo de La Plata Ltda.' WHERE"
            " IdComprobante = '000100000143B';"
            "INSERT INTO MA_CUENTASADIC (Codigo, Calle, Numero, CodPostal, Localidad) VALUES"
            " ('CL0099', 'Avenida 7 entre 47 y 48, Departamento 12 B, Torre Norte', '1234',"
            " 'B1900ABC', 'La Plata, Partido de La Plata, Prov. de Bs. As.')"));
        // An M invoice: 1.000 at 21 % and 100 of an untaxed line.
        cabecera("FC", "000100000141M", 1310);
        linea("FC", "000100000141M", "'A1', 'Tornillo 6 mm', 'UN', 10, 100, 1000, 100, 21");
        linea("FC", "000100000141M", "'A7', 'Seguro de carga', 'UN', 1, 100, 100, 100, NULL");
        electronico(QStringLiteral("FC"), QStringLiteral("000100000141M"), QStringLiteral("51"));
    }

    // The shapes every letter must add up in: a B invoice with labour, one whose prices with
    // VAT round to the cent, one with a perception; an A invoice of many lines with a small
    // perception, an M invoice with freight, an A credit note stored negative line by line, a
    // dollar invoice whose day got a later rate, a credit invoice with long notes, an A
    // invoice whose total is short of its lines and VAT, and a receipt of 40 invoices.
    void formasQueSumanEnCadaLetra()
    {
        auto cabeceraElectronica = [&](const char *tc, const char *numero, double importe,
                                       const char *afip) {
            cabecera(tc, numero, importe);
            electronico(QString::fromUtf8(tc), QString::fromUtf8(numero), QString::fromUtf8(afip));
        };
        // Two screws before VAT and two hours of labour at 100 an hour before VAT.
        cabeceraElectronica("FC", "000100000160B", 484, "6");
        linea("FC", "000100000160B", "'A1', 'Tornillo 6 mm', 'UN', 2, 100, 200, 100, 21");
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTETAREAS (TC, IdComprobante, IDTAREA, Descripcion, Horas,"
            " ValorHora, Total, valorHora_S_Iva) VALUES ('FC', '000100000160B', 'T01',"
            " 'Mano de obra', 120, 121, 200, 100)"));
        // Three lines of 10,0045 before VAT: 12,105445 each with it, 36,32 in all as kept.
        cabeceraElectronica("FC", "000100000161B", 36.32, "6");
        for (int i = 0; i < 3; ++i)
            linea("FC", "000100000161B",
                  QStringLiteral("'A5', 'Arandela', 'UN', 1, 10.0045, 10.0045, 10.0045, 21"));
        // 1.000 before VAT and 30 of a gross-income perception.
        cabeceraElectronica("FC", "000100000162B", 1240, "6");
        linea("FC", "000100000162B", "'A8', 'Taladro', 'UN', 1, 1000, 1000, 1000, 21");
        // 20 lines of 10: 200 and 42 of VAT, and a perception of 0,08.
        cabeceraElectronica("FC", "000100000163A", 242.08, "1");
        for (int i = 1; i <= 20; ++i)
            linea("FC", "000100000163A",
                  QStringLiteral("'P%1', 'Producto %1', 'UN', 1, 10, 10, 10, 21")
                      .arg(i, 2, 10, QChar(u'0')));
        // 1.000 of screws and 300 of freight before VAT: 1.300 and 273 of VAT.
        cabeceraElectronica("FC", "000100000164M", 1573, "51");
        linea("FC", "000100000164M", "'A1', 'Tornillo 6 mm', 'UN', 10, 100, 1000, 100, 21");
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, Tipo_Obs, Observacion, Importe,"
            " Importe_S_IVA) VALUES ('FC', '000100000164M', 'OC', 'Flete a domicilio', 363, 300)"));
        // A credit note whose lines are kept negative as well as its total.
        cabeceraElectronica("NC", "000100000165A", -302.5, "3");
        linea("NC", "000100000165A", "'A1', 'Tornillo 6 mm', 'UN', 2, -100, -200, -100, 21");
        linea("NC", "000100000165A", "'A2', 'Caja', 'UN', 1, -50, -50, -50, 21");
        // Dollars booked at 1.100 in the morning; 1.120 entered in the afternoon.
        cabeceraElectronica("FC", "000100000166A", 302.5, "1");
        linea("FC", "000100000166A", "'A1', 'Tornillo 6 mm', 'UN', 2, 100, 200, 100, 21");
        linea("FC", "000100000166A", "'A2', 'Caja', 'UN', 1, 50, 50, 50, 21");
        tdb.exec(QStringLiteral(
            "UPDATE V_MV_CPTE SET Moneda = '2', Fecha = '2024-12-10 00:00:00' WHERE IdComprobante"
            " = '000100000166A';"
            "INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA3) VALUES"
            " ('2024-12-10 17:30:00', 1120, 1170);"
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [Debe-Haber],"
            " Moneda, Cotizacion) VALUES ('FC', '0001', '00000166', 'A', 'CL0042', 302.5, 'D', 2,"
            " 1100)"));
        // A credit invoice with a header note and a payment note of several lines.
        comprobante(QStringLiteral("FCE"), QStringLiteral("000100000167A"), false, 302.5);
        electronico(QStringLiteral("FCE"), QStringLiteral("000100000167A"), QStringLiteral("201"));
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, Tipo_Obs, Observacion) VALUES"
            " ('FCE', '000100000167A', 'EN', 'Entrega en obra de calle 7 y 48 entre las 8 y las"
            " 12 horas, con aviso previo de 24 horas al capataz, presentando remito y orden de"
            " compra firmada por el responsable de la obra. Nota de encabezado completa.'),"
            " ('FCE', '000100000167A', 'PP', 'Pago por transferencia a la cuenta del emisor"
            " dentro de los 30 días de recibida la factura. Pasado ese plazo la factura podrá"
            " transmitirse al agente de depósito colectivo y negociarse en el mercado de"
            " capitales. Los intereses por mora se calculan a la tasa activa del banco de la"
            " Nación Argentina desde el vencimiento hasta el pago. Reclamos dentro de los 15"
            " días de recibida. Nota de pago completa.')"));
        // An A invoice kept for 300,00 whose lines and VAT come to 302,50.
        comprobante(QStringLiteral("FC"), QStringLiteral("000100000168A"), false, 300);
        electronico(QStringLiteral("FC"), QStringLiteral("000100000168A"), QStringLiteral("1"));
        // A collection of 100 from each of 40 invoices, paid in cash.
        for (int i = 1; i <= 40; ++i) {
            const QString nro = QStringLiteral("%1").arg(400 + i, 8, 10, QChar(u'0'));
            tdb.exec(QStringLiteral(
                         "INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha, Cuenta, RazonSocial,"
                         " Importe, DocumentoTipo, DocumentoNumero, CondicionIva, UNegocio) VALUES"
                         " ('FC', '0001%1A', '2024-11-20 00:00:00', 'CL0042', 'Ferretería', 100,"
                         " '', '', '1', '');"
                         "INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, CUENTA, TCO_ORIGEN,"
                         " SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT,"
                         " IDCOMPROBANTE_PRINT, IMPORTE) VALUES ('CB', '000100000201X', 'CL0042',"
                         " 'FC', '0001', '%1', 'A', 'CB', '000100000201X', 100);"
                         "INSERT INTO VE_SALDOAPLICACION VALUES ('FC', '0001', '%1', 'A', 'CL0042',"
                         " 0)")
                         .arg(nro));
        }
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha, Cuenta, RazonSocial, Importe,"
            " DocumentoTipo, DocumentoNumero, CondicionIva, UNegocio) VALUES ('CB',"
            " '000100000201X', '2024-12-10 00:00:00', 'CL0042', 'Ferretería El Tornillo S.R.L.',"
            " 4000, 'CUIT', '30-70999888-1', '1', '');"
            "UPDATE V_MV_CPTE SET RETIBR_Importe = 0, RetGan_Importe = 0, RetIVA_importe = 0,"
            " retsuss_importe = 0 WHERE TC = 'CB' AND IdComprobante = '000100000201X';"
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [Debe-Haber],"
            " Moneda, Cotizacion, LIVA_Ret_IBtos) VALUES"
            " ('CB', '0001', '00000201', 'X', 'CL0042', 4000, 'H', 1, 1, 0),"
            " ('CB', '0001', '00000201', 'X', '1.1.01', 4000, 'D', 1, 1, 0)"));
    }

    QString ultimoPdf;
    QString ultimoCrudo; // the last document as pdftotext lays it out, pages apart

    // A collection of the store paying two invoices with cash and an income-tax
    // withholding, and a payment to a sawmill with cash and a gross-income withholding.
    void cobranzaYPago()
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, Descripcion, MEDIODEPAGO) VALUES"
            " ('PR0077', 'Aserradero Los Andes S.A.', NULL), ('1.1.01', 'Caja', 'EF'),"
            " ('2.1.10', 'Ret. Ganancias sufridas', 'RG'), ('2.1.30', 'Ret. IIBB a depositar', 'RB');"
            "INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES"
            " ('FCC', 'Factura de compra', 'Compras');"
            "INSERT INTO MA_CUENTASADIC (Codigo, Calle, Numero, CodPostal, Localidad) VALUES"
            // Names and addresses longer than their line wrap inside their box.
            " ('PR0077', 'Ruta Provincial 40 km 3120, Parque Industrial Luján de Cuyo', 's/n',"
            " 'M5507XAB', 'Mayor Drummond, Luján de Cuyo, Prov. de Mendoza');"
            "INSERT INTO TA_CUENTASIVA (CB_RETGAN, PG_RETIB) VALUES ('2.1.10', '2.1.30');"
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha, Cuenta, RazonSocial, Importe,"
            " DocumentoTipo, DocumentoNumero, CondicionIva, UNegocio) VALUES"
            " ('FC', '000100000301A', '2024-11-20 00:00:00', 'CL0042', 'Ferretería', 302.5, '',"
            "  '', '1', ''),"
            " ('FC', '000100000302A', '2024-11-25 00:00:00', 'CL0042', 'Ferretería', 197.5, '',"
            "  '', '1', ''),"
            " ('CB', '000100000200X', '2024-12-10 00:00:00', 'CL0042',"
            "  'Ferretería El Tornillo S.R.L. - Casa Central, Depósito y Administración de"
            " Ventas Mayoristas', 500, 'CUIT', '30-70999888-1', '1', ''),"
            " ('PG', '000100000050X', '2024-12-11 00:00:00', 'PR0077',"
            "  '%1', 1000, 'CUIT', '30-68888777-2', '1', '');"
            "UPDATE V_MV_CPTE SET RETIBR_Importe = 35, RetGan_Importe = 0, RetIVA_importe = 0,"
            " retsuss_importe = 0 WHERE TC = 'PG';"
            "INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN,"
            " NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE) VALUES"
            " ('CB', '000100000200X', 'CL0042', 'FC', '0001', '00000301', 'A', 'CB',"
            "  '000100000200X', 302.5),"
            " ('CB', '000100000200X', 'CL0042', 'FC', '0001', '00000302', 'A', 'CB',"
            "  '000100000200X', 197.5),"
            " ('PG', '000100000050X', 'PR0077', 'FCC', '0003', '00000001', 'A', 'PG',"
            "  '000100000050X', 1000);"
            "INSERT INTO C_MV_CPTE VALUES ('FCC', '000300000001A', 'PR0077',"
            " '2024-11-30 00:00:00', 1000);"
            "INSERT INTO VE_SALDOAPLICACION VALUES ('FC', '0001', '00000301', 'A', 'CL0042', 0),"
            " ('FC', '0001', '00000302', 'A', 'CL0042', 0),"
            " ('FCC', '0003', '00000001', 'A', 'PR0077', 0);"
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Fecha, CABIMPORTE)"
            " VALUES ('FCC', '0003', '00000001', 'A', 'PR0077', '2024-11-30 00:00:00', 1000);"
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [Debe-Haber],"
            " Moneda, Cotizacion, LIVA_Ret_IBtos) VALUES"
            " ('CB', '0001', '00000200', 'X', 'CL0042', 500, 'H', 1, 1, 0),"
            " ('CB', '0001', '00000200', 'X', '1.1.01', 450, 'D', 1, 1, 0),"
            " ('CB', '0001', '00000200', 'X', '2.1.10', 50, 'D', 1, 1, 0),"
            " ('PG', '0001', '00000050', 'X', 'PR0077', 1000, 'D', 1, 1, 0),"
            " ('PG', '0001', '00000050', 'X', '1.1.01', 965, 'H', 1, 1, 0),"
            " ('PG', '0001', '00000050', 'X', '2.1.30', 35, 'H', 1, 1, 35);"
            // A second payment whose header carries the other three withholdings.
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha, Cuenta, RazonSocial, Importe,"
            " DocumentoTipo, DocumentoNumero, CondicionIva, UNegocio, RetGan_Importe,"
            " RetIVA_importe, retsuss_importe) VALUES ('PG', '000100000052X',"
            " '2024-12-12 00:00:00', 'PR0077', '%1', 2000, 'CUIT',"
            " '30-68888777-2', '1', '', 40, 21, 12);").arg(Largo));
    }
};

enum Familia { Venta, Cobro, Pago, Certificado, Compra, Stock, Otro };

struct Documento
{
    const char *archivo;  // the shipped file the road prints
    Familia familia;
    const char *tc;
    const char *numero;
    const char *clave;
    const char *reporte;  // empty: the copies of the type, as the driver picks the files
    std::vector<const char *> textos;
    bool sinDocumento = false; // a customer without a document (or another than its CUIT)
    std::vector<const char *> ausentes = {};
    // Fields of the QR beyond what the page shows, as its JSON writes them.
    std::vector<std::pair<const char *, const char *>> qr = {};
    bool otroCliente = false; // a customer of its own, whose name and address the row names
};

// Amounts as the PDF shows them, in the regional form.
double importe(const QString &texto)
{
    return QString(texto).remove(u'.').replace(u',', u'.').toDouble();
}

// The amount printed after a label, 0 when there is none.
double valor(const QString &texto, const char *rotulo)
{
    const auto m = QRegularExpression(QRegularExpression::escape(QString::fromUtf8(rotulo))
                                      + QStringLiteral(" (-?[\\d.,]+)"))
                       .match(texto);
    return m.hasMatch() ? importe(m.captured(1)) : 0.0;
}

// What a voucher's Total says, whatever currency name stands beside it.
double total(const QString &texto)
{
    const auto m = QRegularExpression(QStringLiteral("Total (?:[A-Za-zÁÉÍÓÚáéíóúñ]+ )?([\\d.,]+)"))
                       .match(texto);
    return m.hasMatch() ? importe(m.captured(1)) : 0.0;
}

// Every page of a voucher adds up: each line is its quantity times its price, what a page
// carries in plus its lines is what it carries out ("Transporte") or, on the last, the
// subtotal; then the subtotal, VAT by rate, other taxes, rounding and a fault of the data, each
// under its own name, make the total. A and M vouchers show the taxed, exempt and untaxed
// amounts of the subtotal and a VAT that is its base at its rate within a cent; B vouchers,
// whose prices include it, show none, and their rounding is a few cents at most.
void sumasCuadran(const QString &crudo, const QString &texto, QChar letra)
{
    const QRegularExpression monto(QStringLiteral("\\s(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2})\\s*$"));
    const QRegularExpression cantidadPorPrecio(QStringLiteral(
        "\\s(\\d{1,3}(?:\\.\\d{3})*(?:,\\d+)?|\\d+:\\d\\d)\\s+(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2,6})"
        "\\s+(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2})\\s*$"));
    double llevado = -1;
    double subtotal = -1;
    double todasLasLineas = 0;
    for (const QString &pagina : crudo.split(u'\f', Qt::SkipEmptyParts)) {
        bool cuerpo = false;
        bool hayLineas = false;
        double entra = -1;
        double lineas = 0;
        double sale = -1;
        for (const QString &linea : pagina.split(u'\n')) {
            if (linea.contains(QStringLiteral("Código")) && linea.contains(QStringLiteral("Importe"))) {
                cuerpo = true;
                continue;
            }
            const auto m = monto.match(linea);
            if (!cuerpo || !m.hasMatch() || sale >= 0)
                continue;
            const double valor = importe(m.captured(1));
            if (linea.contains(QStringLiteral("Transporte"))) {
                if (!hayLineas && entra < 0)
                    entra = valor;
                else
                    sale = valor;
            } else if (linea.contains(QStringLiteral("Subtotal"))) {
                subtotal = valor;
                break;
            } else {
                hayLineas = true;
                lineas += valor;
                if (const auto l = cantidadPorPrecio.match(linea); l.hasMatch()) {
                    const QString c = l.captured(1);
                    const double cantidad = c.contains(u':')
                                                ? c.section(u':', 0, 0).toDouble()
                                                      + c.section(u':', 1).toDouble() / 60
                                                : importe(c);
                    EXPECT_NEAR(cantidad * importe(l.captured(2)), valor,
                                0.005 * cantidad + 0.005)
                        << linea.toStdString();
                }
            }
        }
        if (!cuerpo)
            continue;
        EXPECT_NEAR(entra, llevado, 0.001) << "lo que la página trae\n" << pagina.toStdString();
        EXPECT_NEAR(qMax(entra, 0.0) + lineas, sale >= 0 ? sale : subtotal, 0.001)
            << pagina.toStdString();
        llevado = sale;
        todasLasLineas += lineas;
    }
    EXPECT_LT(llevado, 0) << "la última página no lleva nada a otra";
    EXPECT_GT(todasLasLineas, 0);
    EXPECT_NEAR(subtotal, todasLasLineas, 0.001);
    const double redondeo = valor(texto, "Redondeo");
    double impuestos = valor(texto, "Percepciones y otros impuestos") + redondeo
                       + valor(texto, "Diferencia (error en los datos)");
    const QRegularExpression iva(QStringLiteral("IVA ([\\d,]+) % ([\\d.,]+)"));
    QList<std::pair<double, double>> tasas; // rate, VAT
    for (auto it = iva.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        tasas.append({importe(m.captured(1)), importe(m.captured(2))});
        impuestos += tasas.last().second;
    }
    EXPECT_NEAR(subtotal + impuestos, total(texto), 0.001);
    EXPECT_GE(valor(texto, "Percepciones y otros impuestos"), 0);
    EXPECT_LE(valor(texto, "Diferencia (error en los datos)"), 0);
    const double partes = valor(texto, "Neto gravado") + valor(texto, "Exento")
                          + valor(texto, "No gravado");
    if (letra == u'A' || letra == u'M') {
        EXPECT_EQ(redondeo, 0) << "el redondeo va en el IVA";
        if (partes != 0)
            EXPECT_NEAR(partes, subtotal, 0.001);
        if (tasas.size() == 1)
            EXPECT_NEAR(tasas[0].second, valor(texto, "Neto gravado") * tasas[0].first / 100,
                        0.01 + 1e-6);
    } else {
        EXPECT_TRUE(tasas.isEmpty()) << "los precios incluyen el IVA";
        EXPECT_EQ(partes, 0);
        EXPECT_LT(std::abs(redondeo), 0.05);
    }
}

// A receipt of several pages carries its applied sum and its values' sum from each page to the
// next, and what a page brings in plus what it applies is what it carries out or, on the last,
// the amount applied.
void reciboLleva(const QString &crudo, const QString &texto)
{
    const QRegularExpression transporte(QStringLiteral(
        "Transporte\\s+([\\d.]+,\\d\\d)\\s+Transporte\\s+([\\d.]+,\\d\\d)"));
    const QRegularExpression aplicado(QStringLiteral(
        "\\d\\d/\\d\\d/\\d{4}\\s+\\S+\\s+\\d{4}-\\d{8}-\\w\\s+[\\d.]+,\\d\\d\\s+([\\d.]+,\\d\\d)"));
    const QStringList paginas = crudo.split(u'\f', Qt::SkipEmptyParts);
    double aplicadoLlevado = 0;
    double valoresLlevados = 0;
    for (qsizetype n = 0; n < paginas.size(); ++n) {
        const QString &pagina = paginas[n];
        QList<QRegularExpressionMatch> carros;
        for (auto it = transporte.globalMatch(pagina); it.hasNext();)
            carros.append(it.next());
        double lineas = 0;
        for (auto it = aplicado.globalMatch(pagina); it.hasNext();)
            lineas += importe(it.next().captured(1));
        const bool primera = n == 0;
        const bool ultima = n == paginas.size() - 1;
        ASSERT_EQ(carros.size(), int(!primera) + int(!ultima)) << pagina.toStdString();
        double entra = 0;
        if (!primera) {
            entra = importe(carros.first().captured(1));
            EXPECT_NEAR(entra, aplicadoLlevado, 0.001) << "lo que la página trae";
            EXPECT_NEAR(importe(carros.first().captured(2)), valoresLlevados, 0.001);
        }
        if (!ultima) {
            aplicadoLlevado = importe(carros.last().captured(1));
            valoresLlevados = importe(carros.last().captured(2));
            EXPECT_NEAR(entra + lineas, aplicadoLlevado, 0.001) << pagina.toStdString();
        } else {
            EXPECT_NEAR(entra + lineas, valor(texto, "Aplicado"), 0.001) << pagina.toStdString();
        }
    }
}

// The part of a text a pattern's first group matches, empty when none does.
QString impreso(const QString &texto, const char *patron)
{
    const auto m = QRegularExpression(QString::fromUtf8(patron)).match(texto);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Every field of an electronic voucher's QR is what its page prints, as the tax authority's
// published QR rules (www.afip.gob.ar/fe/qr/especificaciones.asp) read it: "E" for a
// code authorised as CAE, the receiver's document as a number, the voucher's own currency by
// the authority's code with its rate.
void qrComoLaPagina(const QJsonObject &qr, const QString &texto)
{
    ASSERT_FALSE(qr.isEmpty()) << "sin QR legible\n" << texto.toStdString();
    const auto numero = [&](const char *clave) { return qint64(qr.value(QLatin1String(clave)).toDouble()); };
    const auto cifras = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\D"))).toLongLong(); };
    EXPECT_EQ(numero("ver"), 1);
    EXPECT_EQ(qr.value(QLatin1String("fecha")).toString(),
              QDate::fromString(impreso(texto, "Fecha de emisión: (\\d\\d/\\d\\d/\\d{4})"),
                                QStringLiteral("dd/MM/yyyy"))
                  .toString(Qt::ISODate));
    EXPECT_EQ(numero("cuit"), cifras(impreso(texto, "CUIT:([\\d-]+)")));
    EXPECT_EQ(numero("ptoVta"), impreso(texto, "Punto de venta: (\\d+)").toLongLong());
    EXPECT_EQ(numero("tipoCmp"), impreso(texto, "Cód\\. (\\d+)").toLongLong());
    EXPECT_EQ(numero("nroCmp"), impreso(texto, "Comp\\. N°: (\\d+)").toLongLong());
    EXPECT_DOUBLE_EQ(qr.value(QLatin1String("importe")).toDouble(), total(texto));
    EXPECT_GT(qr.value(QLatin1String("importe")).toDouble(), 0);
    const QString cambio = impreso(texto, "Tipo de cambio: ([\\d.,]+)");
    if (cambio.isEmpty()) {
        EXPECT_EQ(qr.value(QLatin1String("moneda")).toString(), QStringLiteral("PES"));
        EXPECT_EQ(qr.value(QLatin1String("ctz")).toDouble(), 1);
    } else {
        EXPECT_NE(qr.value(QLatin1String("moneda")).toString(), QStringLiteral("PES"));
        EXPECT_DOUBLE_EQ(qr.value(QLatin1String("ctz")).toDouble(), importe(cambio));
        EXPECT_NE(qr.value(QLatin1String("ctz")).toDouble(), 1);
    }
    const auto receptor = QRegularExpression(QStringLiteral("(CUIT|CUIL|DNI): ([\\d.-]+)")).match(texto);
    ASSERT_TRUE(receptor.hasMatch()) << texto.toStdString();
    const QString tipo = receptor.captured(1);
    EXPECT_EQ(numero("tipoDocRec"), tipo == u"CUIT" ? 80 : tipo == u"CUIL" ? 86 : 96);
    EXPECT_TRUE(qr.value(QLatin1String("nroDocRec")).isDouble()) << "el documento va como número";
    EXPECT_EQ(numero("nroDocRec"), cifras(receptor.captured(2)));
    EXPECT_EQ(qr.value(QLatin1String("tipoCodAut")).toString(), QStringLiteral("E"));
    EXPECT_EQ(numero("codAut"), impreso(texto, "CAE N°: (\\d+)").toLongLong());
    EXPECT_GT(numero("codAut"), 0);
}

// A receipt's values, withholdings and discounts make its total, and so do the amount it
// applies and what it leaves on account.
void reciboCuadra(const QString &texto, const char *total)
{
    double valores = 0;
    for (const char *rotulo : {"Medios de pago", "Ret. Ganancias", "Ret. IVA",
                               "Ret. Ingresos Brutos", "Ret. SUSS", "Descuentos"})
        valores += valor(texto, rotulo);
    EXPECT_GT(valor(texto, total), 0);
    EXPECT_DOUBLE_EQ(valores, valor(texto, total));
    EXPECT_DOUBLE_EQ(valor(texto, "Aplicado") + valor(texto, "A cuenta (anticipo)"),
                     valor(texto, total));
}

} // namespace

TEST_F(DocumentsTest, EveryShippedFileIsACompleteDocument)
{
    // Vouchers of the invoice layout: stored lines before VAT unless the row says so; the
    // voucher's total is what its lines and VAT come to.
    const struct
    {
        const char *tc;
        const char *numero;
        bool conIva;
        double importe;
        const char *afip; // tax authority code of an electronic voucher
    } ventas[] = {
        {"FC", "000100000123B", false, 302.5, "6"},   {"FC", "000100000124A", false, 302.5, ""},
        {"FCE", "000100000010A", false, 302.5, "201"}, {"FP", "000100000011X", false, 250, ""},
        {"NC", "000100000012B", false, 302.5, "8"},   {"NCFP", "000100000013X", false, 250, ""},
        {"ND", "000100000014B", true, 302.5, ""},     {"NP", "000100000015X", false, 250, ""},
        {"GF", "000100000016X", false, 250, ""},      {"REC", "000100000017X", false, 250, ""},
        {"TK", "000100000018B", true, 302.5, ""},     {"TKFC", "000100000019B", true, 302.5, ""},
        {"OT", "000100000020X", false, 250, ""},      {"OT", "000100000021X", false, 250, ""},
        {"PR", "000100000022X", false, 250, ""},      {"RM", "000100000023X", false, 250, ""},
        {"RM", "000100000024R", false, 250, ""},      {"OT", "000100000025X", false, 250, ""},
        {"FC", "000100000126B", false, 302.5, ""},    {"TK", "000100000026B", true, 302.5, ""},
    };
    for (const auto &v : ventas) {
        comprobante(QString::fromUtf8(v.tc), QString::fromUtf8(v.numero), v.conIva, v.importe);
        if (*v.afip)
            electronico(QString::fromUtf8(v.tc), QString::fromUtf8(v.numero),
                        QString::fromUtf8(v.afip));
    }
    // An A invoice with lines at two VAT rates, one of them with a long description, and a
    // gross-income perception: 200 + 1.000 net, 42 + 105 of VAT and 36 of perception.
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, RazonSocial,"
        " CodCpteAfip, Moneda, Importe, DocumentoTipo, DocumentoNumero, UNegocio, CondicionIva)"
        " VALUES ('FC', '000100000125A', 0, '2024-12-05 00:00:00', 'CL0042',"
        " 'Ferretería El Tornillo S.R.L.', '', '1', 1383, 'CUIT', '30-70999888-1', '', '1');"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion,"
        " IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA, CANTIDAD_ORIGEN) VALUES"
        " ('FC', '000100000125A', 0, 'A1', 'Tornillo 6 mm', 'UN', 2, 100, 200, 100, 21, 2),"
        " ('FC', '000100000125A', 0, 'A3', 'Cable unipolar de 2,5 mm rojo en rollo de 100"
        " metros, norma IRAM 247-3, para instalaciones domiciliarias y comerciales', 'UN', 1,"
        " 1000, 1000, 1000, 10.5, 1);"
        // A consumer without a document; a credit note that names the invoice it corrects.
        "UPDATE V_MV_CPTE SET DocumentoTipo = '', DocumentoNumero = '' WHERE IdComprobante ="
        " '000100000126B';"
        "UPDATE V_MV_CPTE SET TcOrigen = 'FC', ComprobanteOrigen = '000100000123B' WHERE TC ="
        " 'NC' AND IdComprobante = '000100000012B';"
        // An electronic ticket whose authorisation has not come back yet.
        "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IdComprobante, CAE) VALUES"
        " ('TK', '000100000026B', '')"));
    electronico(QStringLiteral("FC"), QStringLiteral("000100000125A"), QStringLiteral("1"));
    formasQueUnInspectorMira();
    cobranzaYPago();
    formasQueSumanEnCadaLetra();
    // An order note for the kitchen and bar, a production order, and two stock movements.
    comprobante(QStringLiteral("PE"), QStringLiteral("000100000060X"), false, 250);
    comprobante(QStringLiteral("OP"), QStringLiteral("000100000070X"), false, 250);
    tdb.exec(QStringLiteral(
        "INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES"
        " ('AJ', 'Ajuste de stock', 'STOCK'), ('STK7', 'Transferencia', 'STOCK');"
        "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES"
        " ('AJ', '000100000040X', 'A1', 'Tornillo 6 mm', 12),"
        " ('STK7', '000100000041X', 'A2', 'Caja', 3),"
        " ('IR', '000100000042X', 'A1', 'Tornillo 6 mm', 500)"));
    const char *son = "Son: trescientos dos Pesos con 50/100";
    const char *cae = "CAE N°: 74123456789012";
    const char *vtoCae = "Fecha de Vto. de CAE: 15/12/2024";
    const Documento documentos[] = {
        {"FC", Venta, "FC", "000100000123B", "FC", "",
         {"B", "Cód. 6", "Factura", "ORIGINAL", "Punto de venta: 0001 Comp. N°: 00000123",
          "Fecha de emisión: 05/12/2024", "Ingresos Brutos: 901-123456-7",
          "Inicio de Actividades: 01/03/2010", "Av. San Martín 1234 (1900) La Plata",
          "A1 Tornillo 6 mm UN 2 121,00 242,00", "A2 Caja UN 1 60,50 60,50",
          "Subtotal 302,50", "Total 302,50", son, cae, vtoCae}},
        {"FC", Venta, "FC", "000100000124A", "FC", "",
         {"A", "Factura", "ORIGINAL", "Punto de venta: 0001 Comp. N°: 00000124",
          "Av. San Martín 1234 (1900) La Plata - Buenos Aires Tel: 221 555-0101",
          "A1 Tornillo 6 mm UN 2 100,00 200,00", "A2 Caja UN 1 50,00 50,00",
          "Subtotal 250,00", "IVA 21 % 52,50", "Total 302,50", son}},
        {"FC", Venta, "FC", "000100000125A", "FC", "",
         {"A", "Cód. 1", "A1 Tornillo 6 mm UN 2 100,00 200,00",
          "A3 Cable unipolar de 2,5 mm rojo", "UN 1 1.000,00 1.000,00",
          "para instalaciones domiciliarias y comerciales Subtotal",
          "Subtotal 1.200,00", "IVA 21 % 42,00", "IVA 10,5 % 105,00",
          "Percepciones y otros impuestos 36,00", "Total 1.383,00", cae}},
        {"FC", Venta, "FC", "000100000126B", "FC", "", {"Factura", "Total 302,50"}, true},
        {"TK", Venta, "TK", "000100000026B", "TK", "TK", {"Ticket", "Total 302,50"}},
        {"FCE", Venta, "FCE", "000100000010A", "FCE", "FCE",
         {"Factura de crédito electrónica MiPyMEs (FCE)", "Cód. 201", "Comp. N°: 00000010",
          "IVA 21 % 52,50", "Total 302,50", cae, "CBU del emisor: 0110599520000001234567"}},
        // The receiver's document by its digits alone.
        {"FC", Venta, "FC", "000100000130B", "FC", "",
         {"DNI: 28.123.456", "Total 302,50", cae}, true, {},
         {{"tipoDocRec", "96"}, {"nroDocRec", "28123456"}}},
        // A voucher in euros says so beside its totals, with the rate of its day; the QR
        // carries the authority's code of the euro (the WSFEv1 currency table:
        // FEParamGetTiposMonedas) and that rate.
        {"FC", Venta, "FC", "000100000131A", "FC", "",
         {"Moneda: Euros - Tipo de cambio: 1.050,25", "Total Euros 302,50",
          "Son: trescientos dos Euros con 50/100", cae},
         false, {"DOL"}, {{"moneda", "060"}, {"ctz", "1050.25"}}},
        // A dollar voucher of a day without a rate takes the last rate before it.
        {"FC", Venta, "FC", "000100000132A", "FC", "",
         {"Fecha de emisión: 07/12/2024", "Moneda: Dólares - Tipo de cambio: 1.000,00",
          "Total Dólares 302,50", cae},
         false, {"1.100"}, {{"moneda", "DOL"}, {"ctz", "1000"}}},
        // Items, labour, freight, an exempt line and a perception: every VAT under its rate.
        {"FC", Venta, "FC", "000100000133A", "FC", "",
         {"Mano de obra de instalación", "2:00 100,00 200,00", "Flete a domicilio 300,00",
          "Libro técnico de instalaciones UN 1 500,00 500,00", "Subtotal 1.200,00",
          "Neto gravado 700,00", "Exento 500,00", "IVA 21 % 147,00",
          "Percepciones y otros impuestos 30,00", "Total 1.377,00", cae},
         false, {"No gravado", "121,00"}},
        // VAT rounded line by line as the voucher kept it: no perception of a cent.
        {"FC", Venta, "FC", "000100000134A", "FC", "",
         {"Subtotal 30,03", "IVA 21 % 6,30", "Total 36,33"}, false, {"Percepciones"}},
        // 30 lines: the totals move whole to the next page, which the amount is carried to.
        {"FC", Venta, "FC", "000100000135A", "FC", "",
         {"Transporte 4.650,00", "Subtotal 4.650,00", "IVA 21 % 976,50", "Total 5.626,50", cae}},
        // 45 lines: each page carries its running sum to the next.
        {"FC", Venta, "FC", "000100000139B", "FC", "",
         {"Transporte", "Subtotal 1.001.016,00", "Total 1.001.016,00",
          "Son: un millón mil dieciséis Pesos"}},
        // Prices with the decimals they carry, quantities in the regional form.
        {"FC", Venta, "FC", "000100000140B", "FC", "",
         {"A6 Cable por metro MT 1.000 0,1234 123,40", "A2 Caja UN 2,5 10,00 25,00",
          "Total 148,40"}},
        // An M invoice: its legend, and the taxed and untaxed amounts apart.
        {"FC", Venta, "FC", "000100000141M", "FC", "",
         {"OPERACIÓN SUJETA A RETENCIÓN", "Cód. 51", "Neto gravado 1.000,00",
          "No gravado 100,00", "IVA 21 % 210,00", "Total 1.310,00", cae},
         false, {"Exento"}},
        // The credit note of a credit invoice is titled as one.
        {"NC", Venta, "NC", "000100000142A", "NC", "NC",
         {"Nota de crédito electrónica MiPyMEs (FCE)", "Cód. 203",
          "CBU del emisor: 0110599520000001234567", "Total 302,50", cae}},
        // A customer's name and address longer than their line wrap inside their box.
        {"FC", Venta, "FC", "000100000143B", "FC", "",
         {"Cliente: CL0099 - Cooperativa de Provisión de Obras y Servicios Públicos, Vivienda y"
          " Consumo de La Plata Ltda.",
          "Domicilio: Avenida 7 entre 47 y 48, Departamento 12 B, Torre Norte 1234 - La Plata,"
          " Partido de La Plata, Prov. de Bs. As. (B1900ABC)",
          "Condición frente al IVA: Responsable Inscripto", "Total 302,50"},
         false, {}, {}, true},
        // A credit note kept negative prints, says and encodes its amount without a sign.
        {"NC", Venta, "NC", "000100000138B", "NC", "NC",
         {"Total 302,50", son, cae}, false, {"menos", "-302", "-60"}},
        // Labour on a B invoice is priced and summed with its VAT, as the items are.
        {"FC", Venta, "FC", "000100000160B", "FC", "",
         {"T01 Mano de obra 02:00 121,00 242,00", "A1 Tornillo 6 mm UN 2 121,00 242,00",
          "Subtotal 484,00", "Total 484,00", cae}},
        // Prices with VAT to the cent; the cent the lines' rounding leaves against the total
        // kept prints as rounding.
        {"FC", Venta, "FC", "000100000161B", "FC", "",
         {"A5 Arandela UN 1 12,11 12,11", "Subtotal 36,33", "Redondeo -0,01", "Total 36,32", cae},
         false, {"12,1054", "Percepciones"}},
        {"FC", Venta, "FC", "000100000162B", "FC", "",
         {"Subtotal 1.210,00", "Percepciones y otros impuestos 30,00", "Total 1.240,00", cae}},
        // Eight cents over 20 lines are a perception, not the VAT's rounding.
        {"FC", Venta, "FC", "000100000163A", "FC", "",
         {"Subtotal 200,00", "IVA 21 % 42,00", "Percepciones y otros impuestos 0,08",
          "Total 242,08", cae}},
        // Freight on an M invoice stands before VAT, its VAT under its rate.
        {"FC", Venta, "FC", "000100000164M", "FC", "",
         {"Flete a domicilio 300,00", "Neto gravado 1.300,00", "IVA 21 % 273,00",
          "Total 1.573,00", cae},
         false, {"363,00", "Percepciones"}},
        {"NC", Venta, "NC", "000100000165A", "NC", "NC",
         {"A1 Tornillo 6 mm UN 2 100,00 200,00", "Subtotal 250,00", "Neto gravado 250,00",
          "IVA 21 % 52,50", "Total 302,50", cae},
         false, {"Percepciones", "605"}},
        // The rate the voucher was booked at, not one entered later that day.
        {"FC", Venta, "FC", "000100000166A", "FC", "",
         {"Fecha de emisión: 10/12/2024", "Moneda: Dólares - Tipo de cambio: 1.100,00",
          "Total Dólares 302,50", cae},
         false, {"1.120"}, {{"moneda", "DOL"}, {"ctz", "1100"}}},
        // Notes as long as they are written.
        {"FCE", Venta, "FCE", "000100000167A", "FCE", "FCE",
         {"Factura de crédito electrónica MiPyMEs (FCE)", "Nota de encabezado completa.",
          "Reclamos dentro de los 15 días de recibida. Nota de pago completa.", "Total 302,50",
          cae}},
        // A total short of its lines and VAT is a fault of the data, and says so.
        {"FC", Venta, "FC", "000100000168A", "FC", "",
         {"Subtotal 250,00", "IVA 21 % 52,50", "Diferencia (error en los datos) -2,50",
          "Total 300,00", cae}},
        {"FP", Venta, "FP", "000100000011X", "FP", "FP", {"Factura", "Comp. N°: 00000011", "Total 250,00"}},
        {"NC", Venta, "NC", "000100000012B", "NC", "NC",
         {"Nota de crédito", "Cód. 8", "Comp. N°: 00000012", "Total 302,50", son, cae,
          "Comprobante asociado: FC 0001-00000123-B"}},
        {"NCFP", Venta, "NCFP", "000100000013X", "NCFP", "NCFP", {"Nota de crédito", "Total 250,00"}},
        {"ND", Venta, "ND", "000100000014B", "ND", "ND",
         {"Nota de débito", "Comp. N°: 00000014", "Total 302,50", son}},
        {"NP", Venta, "NP", "000100000015X", "NP", "NP", {"Nota de pedido", "Total 250,00"}},
        {"GF", Venta, "GF", "000100000016X", "GF", "GF", {"Comprobante", "Total 250,00"}},
        {"REC", Venta, "REC", "000100000017X", "REC", "REC", {"Comprobante", "Total 250,00"}},
        {"TK", Venta, "TK", "000100000018B", "TK", "TK", {"Ticket", "Total 302,50", son}},
        {"TKFC", Venta, "TKFC", "000100000019B", "TKFC", "TKFC", {"Ticket factura", "Total 302,50"}},
        {"OT", Venta, "OT", "000100000020X", "OT", "", {"Orden de trabajo", "ORIGINAL", "Total 250,00"}},
        {"OT2", Venta, "OT", "000100000021X", "OT2", "", {"Orden de trabajo", "Comp. N°: 00000021"}},
        {"PR", Venta, "PR", "000100000022X", "PR", "PR", {"Presupuesto", "Total 250,00"}},
        {"RM", Venta, "RM", "000100000023X", "RM", "RM", {"Remito", "Comp. N°: 00000023"}},
        {"RM-R", Venta, "RM", "000100000024R", "RM", "", {"Remito", "R", "Cód. 91", "Comp. N°: 00000024"}},
        {"AutOT", Venta, "AutOt", "000100000025X", "AutOt", "",
         {"Autorización de orden de trabajo", "Comp. N°: 00000025"}},
        {"CB", Cobro, "CB", "000100000200X", "CB", "CB",
         {"Recibo", "Punto de venta: 0001 Comp. N°: 00000200", "Fecha: 10/12/2024",
          "Depósito y Administración de Ventas Mayoristas",
          "Recibimos de: CL0042 - Ferretería El Tornillo S.R.L.",
          "20/11/2024 FC 0001-00000301-A 302,50 302,50", "25/11/2024 FC 0001-00000302-A 197,50 197,50",
          "Caja", "450,00", "Aplicado 500,00", "A cuenta (anticipo) 0,00",
          "Medios de pago 450,00", "Ret. Ganancias 50,00", "Total recibido 500,00",
          "Recibimos la suma de: Quinientos Pesos Con 00/100"}},
        // 40 invoices: the second page takes the running sums the first carries.
        {"CB", Cobro, "CB", "000100000201X", "CB", "CB",
         {"Recibo", "Transporte", "Aplicado 4.000,00", "Total recibido 4.000,00"}},
        {"CBCT", Cobro, "CB", "000100000200X", "CB", "CBCT", {"Recibo", "Total recibido 500,00"}},
        {"CBFP", Cobro, "CB", "000100000200X", "CB", "CBFP", {"Recibo", "Total recibido 500,00"}},
        {"LiqOPG", Pago, "PG", "000100000050X", "LiqOPG", "",
         {"Orden de pago", "Punto de venta: 0001 Comp. N°: 00000050", "Fecha: 11/12/2024",
          "Páguese a: PR0077 - Aserradero Los Andes S.A.", "CUIT: 30-68888777-2",
          "Domicilio: Ruta Provincial 40 km 3120, Parque Industrial Luján de Cuyo s/n - Mayor Drummond, Luján de Cuyo, Prov. de Mendoza (M5507XAB)",
          "30/11/2024 FCC 0003-00000001-A 1.000,00 1.000,00", "Caja", "965,00",
          "Aplicado 1.000,00", "Medios de pago 965,00", "Ret. Ingresos Brutos 35,00",
          "A cuenta (anticipo) 0,00", "Total pagado 1.000,00",
          "Pagamos la suma de: Mil Pesos Con 00/100"}},
        {"PG", Pago, "PG", "000100000050X", "LiqOPG", "PG", {"Orden de pago", "Total pagado 1.000,00"}},
        {"PGFP", Pago, "PG", "000100000050X", "LiqOPG", "PGFP",
         {"Orden de pago", "Total pagado 1.000,00"}},
        {"OPG", Pago, "PG", "000100000050X", "LiqOPG", "OPG",
         {"Orden de pago", "Total pagado 1.000,00"}},
        {"RETIBR", Certificado, "PG", "000100000050X", "RETIBR", "",
         {"Certificado de retención de Ingresos Brutos", "N° IB-0001-00000050", "Fecha: 11/12/2024",
          "Comprobante de pago: PG 0001-00000050-X", "Importe del pago 1.000,00",
          "Importe retenido 35,00"}},
        {"RETIGAN", Certificado, "PG", "000100000052X", "RETIGAN", "",
         {"Certificado de retención de Ganancias", "N° GA-0001-00000052", "Importe del pago 2.000,00",
          "Importe retenido 40,00"}},
        {"RETIVA", Certificado, "PG", "000100000052X", "RETIVA", "",
         {"Certificado de retención de IVA", "N° IV-0001-00000052", "Importe retenido 21,00"}},
        {"RETSUSS", Certificado, "PG", "000100000052X", "RETSUSS", "",
         {"Certificado de retención de SUSS", "N° SU-0001-00000052", "Importe retenido 12,00"}},
        {"FCC", Compra, "FCC", "000300000001A", "FCC", "",
         {"Factura de compra", "Punto de venta: 0003 Comp. N°: 00000001", "Fecha: 30/11/2024"}},
        {"CpteCompras", Compra, "FCC", "000300000001A", "FCC", "CpteCompras", {}},
        {"FPC", Compra, "FCC", "000300000001A", "FCC", "FPC", {}},
        {"LNCC", Compra, "FCC", "000300000001A", "FCC", "LNCC", {}},
        {"LNDC", Compra, "FCC", "000300000001A", "FCC", "LNDC", {}},
        {"LQCO", Compra, "FCC", "000300000001A", "FCC", "LQCO", {}},
        {"NCC", Compra, "FCC", "000300000001A", "FCC", "NCC", {}},
        {"NCCP", Compra, "FCC", "000300000001A", "FCC", "NCCP", {}},
        {"NDC", Compra, "FCC", "000300000001A", "FCC", "NDC", {}},
        {"OC", Compra, "FCC", "000300000001A", "FCC", "OC", {}},
        {"RMC", Compra, "FCC", "000300000001A", "FCC", "RMC", {}},
        {"STK5", Stock, "AJ", "000100000040X", "AJ", "",
         {"Movimiento de stock", "AJ 000100000040X", "A1 Tornillo 6 mm 12"}},
        {"STK5CLIENTE", Stock, "AJ", "000100000040X", "AJ", "STK5CLIENTE",
         {"A1 Tornillo 6 mm 12"}},
        {"STK7", Stock, "STK7", "000100000041X", "STK7", "", {"A2 Caja 3"}},
        {"IR-OC", Stock, "IR", "000100000042X", "IR", "", {"A1 Tornillo 6 mm 500"}},
        {"COMANDA", Otro, "PEC", "000100000060X", "PEC", "",
         {"Comanda", "000100000060X", "2,00 Tornillo 6 mm", "1,00 Caja"}},
        {"COMANDA_COCINA", Otro, "PECO", "000100000060X", "PECO", "", {"2,00 Tornillo 6 mm"}},
        {"COMANDA_BAR", Otro, "PEBA", "000100000060X", "PEBA", "", {"2,00 Tornillo 6 mm"}},
        {"COMANDA_BAR2", Otro, "PEBR", "000100000060X", "PEBR", "", {"2,00 Tornillo 6 mm"}},
        {"ParteConsumoPE", Otro, "PEC", "000100000060X", "PEC", "ParteConsumoPE",
         {"Parte de consumo", "2,00 Tornillo 6 mm"}},
        {"OP", Otro, "OP", "000100000070X", "OP", "",
         {"D'Angelo Hnos. S.A.", "Orden de producción", "A1 Tornillo 6 mm 2", "Insumos"}},
        {"RP_MV_3ros", Otro, "T3", "000100000020X", "T3", "",
         {"D'Angelo Hnos. S.A.", "Comprobantes de terceros", "OT 000100000020X"}},
        {"RP_Liq_Com", Otro, "LQ", "000100000020X", "LQ", "",
         {"D'Angelo Hnos. S.A.", "Liquidación de comisiones", "OT 000100000020X"}},
    };
    for (const Documento &d : documentos) {
        SCOPED_TRACE(std::string(d.archivo) + " " + d.tc + " " + d.numero);
        const QString tc = QString::fromUtf8(d.tc);
        const QString numero = QString::fromUtf8(d.numero);
        const QString texto = documento(tc, numero,
                                        d.familia == Pago || d.familia == Certificado
                                            ? QStringLiteral("PR0077")
                                            : QStringLiteral("CL0042"),
                                        QString::fromUtf8(d.clave), QString::fromUtf8(d.reporte));
        std::vector<const char *> esperados = d.textos;
        if (d.familia == Venta || d.familia == Cobro || d.familia == Pago
            || d.familia == Compra)
            esperados.insert(esperados.end(), {"D'Angelo Hnos. S.A.", "CUIT:30-71234567-9",
                                               "IVA:Responsable Inscripto"});
        if ((d.familia == Venta || d.familia == Cobro) && !d.otroCliente)
            esperados.insert(esperados.end(), {"CL0042 - Ferretería El Tornillo S.R.L.",
                                               "Condición frente al IVA: Responsable Inscripto",
                                               "Domicilio: Calle 7 845 - La Plata (1900)"});
        if ((d.familia == Venta || d.familia == Cobro) && !d.sinDocumento)
            esperados.push_back("CUIT: 30-70999888-1");
        if (d.familia == Compra)
            esperados.insert(esperados.end(), {"Proveedor: PR0077 - Aserradero Los Andes S.A.",
                                               "Domicilio: Ruta Provincial 40 km 3120, Parque Industrial Luján de Cuyo s/n - Mayor Drummond, Luján de Cuyo, Prov. de Mendoza (M5507XAB)",
                                               "Total 1.000,00"});
        if (d.familia == Certificado)
            esperados.insert(esperados.end(), {"Agente de retención", "D'Angelo Hnos. S.A.",
                                               "CUIT:30-71234567-9", "Sujeto retenido",
                                               "PR0077 - Aserradero Los Andes S.A.",
                                               "CUIT: 30-68888777-2",
                                               "Domicilio: Ruta Provincial 40 km 3120, Parque Industrial Luján de Cuyo s/n - Mayor Drummond, Luján de Cuyo, Prov. de Mendoza (M5507XAB)",
                                               "Domicilio: Av. San Martín 1234 (1900) La Plata - "
                                               "Buenos Aires"});
        // The agent's address line holds no phone.
        if (d.familia == Certificado) {
            EXPECT_FALSE(texto.contains(QStringLiteral("Tel:"))) << texto.toStdString();
        }
        if (d.familia == Certificado || d.familia == Pago)
            esperados.push_back("Forestal y Agropecuaria, Transporte de Cargas");
        // A phone is never broken in the middle of its number.
        for (const QString &linea : ultimoCrudo.split(u'\n'))
            if (linea.contains(QStringLiteral("Tel:")))
                EXPECT_TRUE(linea.contains(QStringLiteral("Tel: 221 555-0101"))) << linea.toStdString();
        for (const char *esperado : esperados)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado)))
                << esperado << "\n" << texto.toStdString();
        if (d.familia == Venta) {
            const bool conCae =
                std::find(d.textos.begin(), d.textos.end(), cae) != d.textos.end();
            EXPECT_EQ(texto.contains(QStringLiteral("CAE")), conCae);
            // A QR only with its authorisation code, and then holding what the page says.
            if (conCae) {
                const QJsonObject qr = qrDelDocumento();
                qrComoLaPagina(qr, texto);
                for (const auto &[clave, esperado] : d.qr)
                    EXPECT_EQ(qr.value(QLatin1String(clave)).toVariant().toString(),
                              QString::fromUtf8(esperado))
                        << clave;
            } else {
                EXPECT_TRUE(qrDelDocumento().isEmpty());
            }
            sumasCuadran(ultimoCrudo, texto, numero.back());
            // A credit note prints every figure without sign.
            if (tc.startsWith(u"NC"))
                EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("(^|\\s)-\\d"))))
                    << texto.toStdString();
            // A fault of the data only where the row has one.
            const bool conFalla = std::any_of(d.textos.begin(), d.textos.end(), [](const char *t) {
                return QString::fromUtf8(t).startsWith(u"Diferencia");
            });
            EXPECT_EQ(texto.contains(QStringLiteral("Diferencia")), conFalla) << texto.toStdString();
            // The totals stand together: the page with the total has the subtotal too.
            for (const QString &pagina : ultimoCrudo.split(u'\f', Qt::SkipEmptyParts))
                EXPECT_EQ(pagina.contains(QRegularExpression(QStringLiteral("\\bTotal\\b"))),
                          pagina.contains(QStringLiteral("Subtotal")))
                    << pagina.toStdString();
        }
        for (const char *ausente : d.ausentes)
            EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente)))
                << ausente << "\n" << texto.toStdString();
        // A non-fiscal voucher's legend under the letter box, in lines the header's other
        // columns come between.
        if (d.familia == Venta || d.familia == Cobro || d.familia == Pago) {
            EXPECT_EQ(texto.contains(QRegularExpression(
                          QStringLiteral("Documento no (.* )?válido como (.* )?factura"))),
                      numero.endsWith(u'X'))
                << texto.toStdString();
        }
        // No label without its value: no lone colon, no blank payment terms.
        EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("(^|\\s):"))))
            << texto.toStdString();
        for (const char *rotulo : {"Condición de venta", "Concepto:"})
            EXPECT_FALSE(texto.contains(QString::fromUtf8(rotulo))) << texto.toStdString();
        if (d.familia == Cobro || d.familia == Pago) {
            reciboCuadra(texto, d.familia == Cobro ? "Total recibido" : "Total pagado");
            reciboLleva(ultimoCrudo, texto);
        }
        // The copy label in its own place, not after the gross-income number.
        EXPECT_FALSE(texto.contains(
            QRegularExpression(QStringLiteral("Ingresos Brutos: [\\d-]* ?(ORIGINAL|DUPLICADO)"))))
            << texto.toStdString();
    }
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

// A voucher in a foreign currency never goes out at the peso's rate: without any rate of its
// currency up to its day, or without the authority's code of its currency, its data are
// refused with a message that names the currency (and the day), and it prints without a QR.
TEST_F(DocumentsTest, AForeignCurrencyWithoutRateOrCodeIsNamedAndGetsNoQr)
{
    setting(QStringLiteral("MonedaAFIP4"), QStringLiteral("012"));
    tdb.exec(QStringLiteral("INSERT INTO ta_monedas VALUES ('4', 'Reales'), ('5', 'Yenes');"
                            "INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, MONEDA4) VALUES"
                            " ('2024-12-06 09:00:00', 1000, 200)"));
    const struct
    {
        const char *numero;
        const char *moneda;
        const char *aviso;
    } casos[] = {
        {"000100000150A", "4", "No hay cotización de la moneda 4 (Reales) para el 05/12/2024 ni "
                               "para un día anterior."},
        {"000100000151A", "5", "La moneda 5 (Yenes) no tiene código de moneda de AFIP: configure "
                               "MonedaAFIP5."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        const QString numero = QString::fromUtf8(c.numero);
        comprobante(QStringLiteral("FC"), numero, false, 302.5);
        electronico(QStringLiteral("FC"), numero, QStringLiteral("1"));
        tdb.exec(QStringLiteral("UPDATE V_MV_CPTE SET Moneda = '%1' WHERE IdComprobante = '%2'")
                     .arg(QString::fromUtf8(c.moneda), numero));
        const qsizetype antes = dialogs.asked().size();
        dialogs.answer(1);
        const QString texto = documento(QStringLiteral("FC"), numero, QStringLiteral("CL0042"),
                                        QStringLiteral("FC"), QString());
        ASSERT_EQ(dialogs.asked().size(), antes + 1);
        EXPECT_TRUE(dialogs.asked().last().text.contains(QString::fromUtf8(c.aviso)))
            << dialogs.asked().last().text.toStdString();
        EXPECT_TRUE(qrDelDocumento().isEmpty());
        EXPECT_FALSE(texto.contains(QStringLiteral("Tipo de cambio"))) << texto.toStdString();
    }
}
