#include "printing/receipts/recibopagocobranza.h"

#include "printing/receipts/cuentaivadf.h"
#include "printing/receipts/recibopagocobranza_seam.h"

#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"
#include "printing/voucherdata/esunode.h"
#include "settings/config.h"
#include "settings/globals.h"

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

std::function<void(ado::Recordset &)> antesDeMover;

qint32 cuentaFilas(ado::Recordset &rs)
{
    if (rs.state() != ado::adStateOpen || (rs.bof() && rs.eof()))
        return 0;
    rs.moveLast();
    const qint32 n = rs.recordCount();
    rs.moveFirst();
    return n;
}

bool conFila(const ado::Recordset &rs)
{
    return rs.state() == ado::adStateOpen && !rs.eof();
}

QString literal(const QVariant &valor)
{
    return valor.isNull() ? QStringLiteral("NULL") : DB_Dll::textLiteral(valor.toString());
}

} // namespace

void setAntesDeMoverRecibo(std::function<void(ado::Recordset &)> hook)
{
    antesDeMover = std::move(hook);
}

int GeneraAuxiliarRecibo_PagoCobranza(const QString &TC, const QString &Sucursal,
                                      const QString &Numero, const QString &Letra,
                                      const QString &Cuenta, FormulasReporte &Formulas,
                                      qint32 Copias, qint32 Lineas)
{
    return ReciboPagoCobranza(TC, Sucursal, Numero, Letra, Cuenta, Formulas, Copias, Lineas)
        .ejecutar();
}

ReciboPagoCobranza::ReciboPagoCobranza(const QString &tc, const QString &sucursal,
                                       const QString &numero, const QString &letra,
                                       const QString &cuenta, FormulasReporte &formulas,
                                       qint32 copias, qint32 lineas)
    : m_tc(tc)
    , m_sucursal(sucursal)
    , m_numero(numero)
    , m_letra(letra)
    , m_cuenta(cuenta.trimmed())
    , m_formulas(formulas)
    , m_copias(copias)
    , m_lineas(lineas)
    , m_idComprobante(sucursal + numero + letra)
    , m_tcAjustado(gUtil().AjustaTexto(tc.trimmed(), 4))
    , m_clave(gClaveSesion)
    , m_pasos([this](const ado::Error &e) { return manejaFalla(e); }, Steps::RetryIgnore)
    , m_fallasBase(gDB_Dll().fallas())
{}

int ReciboPagoCobranza::fallas() const
{
    return m_omitidos + gDB_Dll().fallas() - m_fallasBase;
}

// Errors 401 and 0x80040E14 (a statement the server rejects) are passed over without a
// question, but logged and counted like every failure the operator ignores; unattended, so is
// every failure.
int ReciboPagoCobranza::manejaFalla(const ado::Error &error)
{
    if (error.number == 401 || quint32(error.number) == 0x80040E14u
        || gDB_Dll().desatendido()) {
        errorlog::writeLine(errorlog::logPathIn(carpetaTemporalConBarra()), kRutina, error,
                            ui::AnswerIgnore);
        ++m_omitidos;
        return ui::AnswerIgnore;
    }
    const int respuesta = ManejaError(error, 18, kRutina);
    if (respuesta != ui::AnswerRetry)
        ++m_omitidos;
    return respuesta;
}

bool ReciboPagoCobranza::paso(const std::function<void()> &accion)
{
    return m_pasos.run(accion);
}

bool ReciboPagoCobranza::mueve(ado::Recordset &rs)
{
    return paso([&] {
        if (antesDeMover)
            antesDeMover(rs);
        rs.moveNext();
    });
}

// The database object has counted the failure already; here it becomes the run's, answered
// under the run's rule.
void ReciboPagoCobranza::ejecutaComprobada(const QString &sql)
{
    DB_Dll &db = gDB_Dll();
    const int antes = db.fallas();
    db.EjecutaConsultaSQL(QString(sql));
    if (db.fallas() == antes)
        return;
    m_fallasBase += db.fallas() - antes;
    throw ado::Exception(db.ultimaFalla());
}

int ReciboPagoCobranza::ejecutar()
{
    DB_Dll &db = gDB_Dll();
    paso([&] {
        m_incluirCuitLibrador = Cfg(QStringLiteral("IncluirCuitLibrador"), QString())
                                    .compare(QStringLiteral("SI"), Qt::CaseInsensitive)
            == 0;
    });
    paso([&] {
        m_esCobranza = EsUnoDe(m_tc, {"CB", "CBFP", "CBCT"});
        CuentaIVADF(m_cuentaRetIVA, m_cuentaRetIB, m_cuentaRetGanancias, m_cuentaDescuento,
                    m_esCobranza);
    });
    // Rows left from an earlier print would be printed again beside the new ones.
    paso([&] {
        ejecutaComprobada(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ")
                          + DB_Dll::textLiteral(m_clave));
    });
    abreFuentes();
    if (m_pasos.left() || (m_cantAplicados == 0 && m_cantAsientos == 0))
        return fallas();
    m_asientosLideran = m_cantAplicados < m_cantAsientos;
    filasApareadas();
    filasRestantesAplicadas();
    filasCancelatorias();
    if (m_lineas != -1)
        filasDeRelleno();
    if (m_copias > 1)
        copias();
    totalesYFormulas();
    return fallas();
}

void ReciboPagoCobranza::abreFuentes()
{
    DB_Dll &db = gDB_Dll();
    paso([&] {
        db.AbrirRecordset(
            QStringLiteral("SELECT CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, "
                           "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                           "SUM(IMPORTE) AS IMPORTE FROM MV_APLICACION with(nolock) "
                           "WHERE TC_PRINT = ")
                + DB_Dll::textLiteral(m_tcAjustado) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ")
                + DB_Dll::textLiteral(m_idComprobante)
                + QStringLiteral(" GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, "
                                 "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                                 "LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"),
            m_aplicados);
        m_cantAplicados = cuentaFilas(m_aplicados);
    });
    paso([&] {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS with(nolock) WHERE TC = ")
                              + DB_Dll::textLiteral(m_tcAjustado) + QStringLiteral(" AND SUCURSAL = ")
                              + DB_Dll::textLiteral(m_sucursal) + QStringLiteral(" AND NUMERO = ")
                              + DB_Dll::textLiteral(m_numero) + QStringLiteral(" AND LETRA = ")
                              + DB_Dll::textLiteral(m_letra),
                          m_asientos);
        m_cantAsientos = cuentaFilas(m_asientos);
    });
}

void ReciboPagoCobranza::filasApareadas()
{
    ado::Recordset &lider = m_asientosLideran ? m_asientos : m_aplicados;
    ado::Recordset &seguidor = m_asientosLideran ? m_aplicados : m_asientos;
    while (!m_pasos.left() && conFila(lider)) {
        nuevaFila();
        if (conFila(m_aplicados)) {
            paso([&] { parteAplicada(); });
            sumaParteAplicada();
        }
        if (conFila(m_asientos))
            pasoMedioDePago();
        grabaFila();
        // A move that fails ends the pairing: going on would pair the same rows again.
        if (conFila(lider) && !mueve(lider))
            return;
        if (conFila(lider) && conFila(seguidor) && !mueve(seguidor))
            return;
    }
}

// When the journal leads and passing over its lines brings it to its end first, the applied
// vouchers still waiting get rows of their own, so that none is left off the receipt.
void ReciboPagoCobranza::filasRestantesAplicadas()
{
    if (!m_asientosLideran || m_pasos.left() || !conFila(m_aplicados))
        return;
    if (!mueve(m_aplicados))
        return;
    while (!m_pasos.left() && conFila(m_aplicados)) {
        nuevaFila();
        paso([&] { parteAplicada(); });
        sumaParteAplicada();
        grabaFila();
        if (!mueve(m_aplicados))
            return;
    }
}

void ReciboPagoCobranza::nuevaFila()
{
    m_fila.clear();
    m_filaAplicada = false;
    columna(QStringLiteral("Usuario"), m_clave);
    columna(QStringLiteral("TC"), m_tc);
    columna(QStringLiteral("IdComprobante"), m_idComprobante);
    columna(QStringLiteral("IdComplemento"), QStringLiteral("0"));
    columna(QStringLiteral("Tipo"), QStringLiteral("1"));
}

void ReciboPagoCobranza::columna(const QString &nombre, const QVariant &valor)
{
    for (auto &par : m_fila) {
        if (par.first.compare(nombre, Qt::CaseInsensitive) == 0) {
            par.second = valor;
            return;
        }
    }
    m_fila.append({nombre, valor});
}

QString ReciboPagoCobranza::columnaTexto(const QString &nombre) const
{
    for (const auto &par : m_fila) {
        if (par.first.compare(nombre, Qt::CaseInsensitive) == 0)
            return par.second.toString();
    }
    return QString();
}

void ReciboPagoCobranza::grabaFila()
{
    QStringList columnas;
    QStringList valores;
    for (const auto &par : m_fila) {
        columnas << par.first;
        valores << literal(par.second);
    }
    paso([&] {
        gDB_Dll().gCnn.execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (")
                               + columnas.join(u',') + QStringLiteral(") VALUES (")
                               + valores.join(u',') + u')');
    });
}

QString ReciboPagoCobranza::condicionRecibo() const
{
    return QStringLiteral(" WHERE USUARIO = ") + DB_Dll::textLiteral(m_clave)
        + QStringLiteral(" AND TC = ") + DB_Dll::textLiteral(m_tc)
        + QStringLiteral(" AND IDCOMPROBANTE = ") + DB_Dll::textLiteral(m_idComprobante);
}

void ReciboPagoCobranza::filasDeRelleno()
{
    ado::Connection &cnn = gDB_Dll().gCnn;
    qint32 filas = 0;
    paso([&] {
        ado::Recordset rs =
            cnn.execute(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE") + condicionRecibo());
        filas = rs.eof() ? 0 : rs.field(0).value().toInt();
    });
    if (filas == 0 || filas >= m_lineas)
        return;
    const QString relleno =
        QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, USUARIO, "
                       "COLUMNA4, TIPO) VALUES (")
        + DB_Dll::textLiteral(m_tc) + u',' + DB_Dll::textLiteral(m_idComprobante)
        + QStringLiteral(", 0, ") + DB_Dll::textLiteral(m_clave) + QStringLiteral(", '  ', '1')");
    for (qint32 i = filas; i < m_lineas && !m_pasos.left(); ++i)
        paso([&] { cnn.execute(relleno); });
}

// COLUMNA12 and COLUMNA13 stay with the first copy.
void ReciboPagoCobranza::copias()
{
    ado::Connection &cnn = gDB_Dll().gCnn;
    const QString columnas = QStringLiteral(
        "TC, USUARIO, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, "
        "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, "
        "COLUMNA10, COLUMNA11");
    for (qint32 n = 2; n <= m_copias && !m_pasos.left(); ++n) {
        paso([&] {
            cnn.execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (") + columnas
                        + QStringLiteral(", TIPO) SELECT ") + columnas + QStringLiteral(", ")
                        + DB_Dll::textLiteral(QString::number(n))
                        + QStringLiteral(" FROM AUX_MV_CPTE") + condicionRecibo()
                        + QStringLiteral(" AND TIPO = '1' ORDER BY ID"));
        });
    }
}
