#include "printing/voucherdata/corridacomprobantes.h"

#include "printing/voucherdata/clavepuesto.h"
#include "printing/voucherdata/numeroaletras.h"
#include "printing/voucherdata/porcadafila.h"

#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "errors/steps.h"
#include "platform/ado/exception.h"
#include "platform/text/numbertext.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "settings/config.h"

namespace {

// Credit invoices by their tax-authority code.
bool esCodigoFCE(const QString &codigo)
{
    static const QList<int> codigos{201, 202, 203, 206, 207, 208, 211, 212, 213};
    return codigos.contains(int(text::leadingNumber(codigo)));
}

// Credit notes by their type or their tax-authority code.
bool esNotaCredito(const QString &tc, const QString &codigo)
{
    static const QList<int> codigos{3, 8, 13, 53, 203, 208, 213};
    return tc.trimmed().startsWith(u"NC", Qt::CaseInsensitive)
           || codigos.contains(int(text::leadingNumber(codigo)));
}

} // namespace

CorridaComprobantes::CorridaComprobantes(DB_Dll &db, const QString &idTarea,
                                         qint16 lineasSeccion)
    : m_db(db)
    , m_clavePuesto(ClavePuesto())
    , m_idTarea(idTarea)
    , m_lineasSeccion(lineasSeccion)
    , m_fallasBase(db.fallas())
{}

int CorridaComprobantes::fallas() const
{
    return m_fallas + m_db.fallas() - m_fallasBase;
}

void CorridaComprobantes::leeConfiguracion()
{
    paso("GeneraAuxiliarComprobantes", [&] {
        m_entregadoMostrador = Cfg(QStringLiteral("entregado_mostrador"))
                                   .compare(u"SI", Qt::CaseInsensitive) == 0;
        m_noMostrarImportesEnOT = Cfg(QStringLiteral("NoMostrarImportesEnOT"))
                                      .compare(u"SI", Qt::CaseInsensitive) == 0;
        m_robaIvaProforma = Cfg(QStringLiteral("RobaIvaProforma"))
                                .compare(u"SI", Qt::CaseInsensitive) == 0;
        m_retail = Cfg(QStringLiteral("RETAIL")).compare(u"SI", Qt::CaseInsensitive) == 0;
        m_ignoraCerosEnOC = Cfg(QStringLiteral("IgnoraImportesCeroEnOC"))
                                .compare(u"SI", Qt::CaseInsensitive) == 0;
    });
}

void CorridaComprobantes::borraFilasPuesto()
{
    ejecuta(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ")
                + DB_Dll::textLiteral(m_clavePuesto.trimmed()) + u' ',
            "GeneraAuxiliarComprobantes");
}

void CorridaComprobantes::recorre(ado::Recordset &lista, bool tipoPorFila)
{
    m_lista = &lista;
    porCadaFila(lista, "GeneraAuxiliarComprobantes", [&](ado::Recordset &) {
        if (tipoPorFila)
            tc = texto(QStringLiteral("TC")).trimmed().left(4);
        preparaComprobante();
        secciones();
    });
    m_lista = nullptr;
}

// ---- The error idiom ------------------------------------------------------------------------

void CorridaComprobantes::cuentaFalla(const QString &rutina, const ado::Error &error)
{
    ++m_fallas;
    anotaFalla(rutina, error);
    if (!m_avisos.contains(error.description))
        m_avisos.append(error.description);
}

void CorridaComprobantes::anotaFalla(const QString &rutina, const ado::Error &error)
{
    errorlog::writeLine(errorlog::logPathIn(carpetaTemporalConBarra()), rutina, error, 5);
}

bool CorridaComprobantes::paso(const char *rutina, const std::function<void()> &pasoDelProceso)
{
    Steps pasos([&](const ado::Error &error) {
        cuentaFalla(QString::fromLatin1(rutina), error);
        return int(ui::AnswerIgnore);
    }, Steps::Ignore);
    return pasos.run(pasoDelProceso);
}

bool CorridaComprobantes::ejecuta(const QString &sql, const char *rutina)
{
    QString sentencia = sql;
    const int antes = m_db.fallas();
    m_db.EjecutaConsultaSQL(sentencia);
    if (m_db.fallas() == antes)
        return true;
    anotaFalla(QString::fromLatin1(rutina), m_db.ultimaFalla());
    return false;
}

bool CorridaComprobantes::insertaFila(QList<CampoValor> &campos, const char *rutina)
{
    QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    AgregaValoresSQL(sql, campos, true);
    return ejecuta(sql, rutina);
}

void CorridaComprobantes::porCadaFila(ado::Recordset &rs, const char *rutina,
                                      const std::function<void(ado::Recordset &)> &fila)
{
    ::porCadaFila(rs, [&](const std::function<void()> &p) { return paso(rutina, p); }, fila);
}

// ---- Values of the current voucher ----------------------------------------------------------

QString CorridaComprobantes::texto(const ado::Recordset &rs, const QString &campo)
{
    return gUtil().TextoDeCampo(rs.field(campo));
}

QString CorridaComprobantes::texto(const QString &campo) const
{
    return texto(*m_lista, campo);
}

QString CorridaComprobantes::numeroComprobante() const
{
    return m_sucursalCpte + m_numeroCpte + m_letraCpte;
}

QString CorridaComprobantes::importe(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("0") : texto;
}

QString CorridaComprobantes::cifra(const QString &texto) const
{
    QString t = importe(texto).trimmed();
    if (m_notaCredito && t.startsWith(u'-'))
        t.remove(0, 1);
    return t;
}

bool CorridaComprobantes::lineasConIva(const QString &tcLinea) const
{
    if (m_robaIvaProforma
        && (tcLinea.compare(u"FP", Qt::CaseInsensitive) == 0
            || tcLinea.compare(u"NCFP", Qt::CaseInsensitive) == 0)
        && texto(QStringLiteral("CondicionIva")).trimmed() == u"1")
        return true;
    return m_letraCpte.compare(u"B", Qt::CaseInsensitive) == 0;
}

QString CorridaComprobantes::alCentavo(double importe)
{
    return text::regional().formatNumber(text::Currency::fromDouble(importe).rounded(2), 2, false);
}

QString CorridaComprobantes::conIva(const QString &importe, const QString &alicuota)
{
    const VornUtil &util = gUtil();
    const double base = util.TextoAImporte(importe).toDouble();
    const double tasa = util.TextoAImporte(alicuota).toDouble();
    return alCentavo(base + base * tasa / 100);
}

QString CorridaComprobantes::condicionFilas() const
{
    return QStringLiteral(" WHERE USUARIO = ") + DB_Dll::textLiteral(m_clavePuesto.trimmed())
           + QStringLiteral(" AND TC = ") + DB_Dll::textLiteral(tc)
           + QStringLiteral(" AND IDCOMPROBANTE = ") + DB_Dll::textLiteral(numeroComprobante())
           + QStringLiteral(" AND IDCOMPLEMENTO = ") + m_idComplementoCpte;
}

QList<CampoValor> CorridaComprobantes::camposClave(const QString &tipo) const
{
    return {
        {QStringLiteral("Usuario"), DB_Dll::textLiteral(m_clavePuesto)},
        {QStringLiteral("TC"), DB_Dll::textLiteral(tc)},
        {QStringLiteral("IdComprobante"), DB_Dll::textLiteral(numeroComprobante())},
        {QStringLiteral("IdComplemento"), m_idComplementoCpte},
        {QStringLiteral("Tipo"), DB_Dll::textLiteral(tipo)},
    };
}

QString CorridaComprobantes::descripcionMoneda(const QString &codigo)
{
    auto it = m_monedas.constFind(codigo);
    if (it == m_monedas.cend())
        it = m_monedas.insert(codigo, m_db.DatosTabla(QStringLiteral("ta_monedas"), codigo,
                                                      QStringLiteral("Descripcion"),
                                                      QStringLiteral("Codigo"))
                                          .toString());
    return *it;
}

void CorridaComprobantes::preparaComprobante()
{
    const char *rutina = "GeneraAuxiliarComprobantes";
    m_cae.clear();
    m_cotizacion.clear();
    m_tieneCAE = false;
    m_esFCE = false;
    m_notaCredito = false;
    m_discriminaIva = false;
    m_importeLetras.clear();
    m_encabezadoLeido = false;
    paso(rutina, [&] {
        const QString numero = texto(QStringLiteral("IdComprobante")).trimmed();
        m_sucursalCpte = numero.mid(0, 4);
        m_numeroCpte = numero.mid(4, 8);
        m_letraCpte = numero.mid(12, 1);
        m_idComplementoCpte = QString::number(
            qint64(text::leadingNumber(texto(QStringLiteral("IdComplemento")))));
    });
    // Every voucher with an electronic row has its code, the credit invoices and tickets too:
    // the QR of one without it names a voucher the tax authority cannot find.
    paso(rutina, [&] {
        const QString numero = numeroComprobante().trimmed();
        m_cae = m_db.DatosTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), numero,
                                QStringLiteral("CAE"), QStringLiteral("IDCOMPROBANTE"),
                                ado::adBSTR,
                                QStringLiteral(" TC=") + DB_Dll::textLiteral(tc)
                                    + QStringLiteral(" AND IDCOMPROBANTE=")
                                    + DB_Dll::textLiteral(numero))
                    .toString()
                    .trimmed();
        m_tieneCAE = !m_cae.isEmpty();
    });
    paso(rutina, [&] {
        const QString codigo = texto(QStringLiteral("CodCpteAfip"));
        m_esFCE = esCodigoFCE(codigo);
        m_notaCredito = esNotaCredito(tc, codigo);
        m_discriminaIva = m_letraCpte.compare(u"A", Qt::CaseInsensitive) == 0
                          || m_letraCpte.compare(u"M", Qt::CaseInsensitive) == 0;
    });
    paso(rutina, [&] {
        m_moneda = texto(QStringLiteral("Moneda"));
        if (m_moneda.trimmed().isEmpty())
            m_moneda = QStringLiteral("1");
        QString palabra = QStringLiteral("Pesos");
        if (gUtil().TextoAImporte(m_moneda) > text::Currency::fromInteger(1))
            palabra = descripcionMoneda(m_moneda.trimmed().left(4));
        // A credit note some data keep negative says and encodes its amount all the same.
        m_importe = texto(QStringLiteral("Importe")).trimmed();
        if (m_importe.startsWith(u'-'))
            m_importe.remove(0, 1);
        m_importeLetras = NumeroALetras(m_importe, 0, palabra, QStringLiteral("Centavos"));
    });
    m_condicionCpte = QStringLiteral(" WHERE TC = ") + DB_Dll::textLiteral(tc)
                      + QStringLiteral(" AND IDCOMPROBANTE = ")
                      + DB_Dll::textLiteral(numeroComprobante().trimmed())
                      + QStringLiteral(" AND IDCOMPLEMENTO = ") + m_idComplementoCpte;
}

void CorridaComprobantes::secciones()
{
    grabaEncabezado();
    grabaQR();
    grabaTareas();
    grabaInsumos();
    if (tc.compare(u"RM", Qt::CaseInsensitive) == 0 && m_retail)
        grabaInsumosPedido();
    grabaOtrosConceptos();
    grabaPieDePagina();
    actualizaImporteEnLetras();
    actualizaEncabezado();
    actualizaFormaDePago();
}

// A title row amid blank rows: `m_lineasSeccion` rows, the title at half of them.
void CorridaComprobantes::bloqueTitulo()
{
    const int mitad = m_lineasSeccion / 2;
    int j = 0;
    do {
        QList<CampoValor> campos = camposClave(j == mitad ? QStringLiteral("M")
                                                          : QStringLiteral("3"));
        if (j == mitad)
            campos.append({QStringLiteral("Seccion"), DB_Dll::textLiteral(m_tituloSeccion)});
        insertaFila(campos, "GeneraAuxiliarComprobantes");
        ++j;
    } while (j < m_lineasSeccion);
}
