// Receipt print data (printing/receipts/, on lookup): `GeneraAuxiliarRecibo_PagoCobranza` is one
// run object (`ReciboPagoCobranza`) whose phases live in files of their own beside it (the
// pairing loop and the rows, the applied vouchers, the means of payment, the totals and
// formulas). It writes a row as one INSERT when the row is complete; look-ups run on `gCnn` and
// reach the run's own error rule (401 and 0x80040E14 passed over without a question but logged;
// every failure passed over counted and returned with those the database object handled, so a
// caller can refuse a partial receipt). Its delete of the session's earlier rows is judged by
// that rule too, and its sources move under it (a failed move ends the walk). The accounts of
// one run are read once per code (`CuentasRecibo`); the public look-ups (`CuentaIVADF`,
// `CuentaRetencion*`, `CuentaMedioPago*`) share the acceptance rules (`filacuenta.h`). Report
// formulas travel in `FormulasReporte`: entry 0 is the caller's, and printing gets the entries
// without the empty ones. The amount in words is printing/voucherdata's `NumeroALetras`. The receipt's
// tables and the server's views it reads (as tables) are in schema/110_recibos.sql.

#pragma once

#include "printing/receipts/cuentasrecibo.h"
#include "printing/receipts/formulasreporte.h"

#include "errors/steps.h"
#include "platform/ado/recordset.h"
#include "platform/text/currency.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Writes the print rows of one payment or collection receipt into AUX_MV_CPTE under the
// session key (the vouchers it settles paired by position with the means it was paid by, the
// other vouchers printed with it, filler rows up to `Lineas` unless it is -1, and the rows of
// copies 2 to `Copias`), then appends its report formulas to `Formulas`. A blank `Cuenta`
// means no account filter. Errors are handled inside; the result is the number of failures
// the run passed over or ended on, those the database object handled itself included, so that
// a caller can refuse to send a partial receipt. While the database object is unattended the
// run asks nothing: each failure is logged and passed over.
int GeneraAuxiliarRecibo_PagoCobranza(const QString &TC, const QString &Sucursal,
                                      const QString &Numero, const QString &Letra,
                                      const QString &Cuenta, FormulasReporte &Formulas,
                                      qint32 Copias, qint32 Lineas);

// One run of GeneraAuxiliarRecibo_PagoCobranza: its sources, its totals and the row it builds.
class ReciboPagoCobranza
{
public:
    ReciboPagoCobranza(const QString &tc, const QString &sucursal, const QString &numero,
                       const QString &letra, const QString &cuenta, FormulasReporte &formulas,
                       qint32 copias, qint32 lineas);

    int ejecutar();

private:
    using Fila = QList<QPair<QString, QVariant>>;

    // The run (recibopagocobranza.cpp)
    bool paso(const std::function<void()> &accion);
    // The next row of `rs`, a step like any other: a move that fails is the run's failure.
    bool mueve(ado::Recordset &rs);
    int manejaFalla(const ado::Error &error);
    int fallas() const;
    // Runs a statement whose failure the run judges itself (its rule, its count).
    void ejecutaComprobada(const QString &sql);
    void abreFuentes();
    void filasApareadas();
    void filasRestantesAplicadas();
    void nuevaFila();
    void columna(const QString &nombre, const QVariant &valor);
    void columna(const QString &nombre, const QString &valor) { columna(nombre, QVariant(valor)); }
    QString columnaTexto(const QString &nombre) const;
    void grabaFila();
    void filasDeRelleno();
    void copias();
    QString condicionRecibo() const;

    // Applied vouchers and settling vouchers (reciboaplicados.cpp)
    void parteAplicada();
    void sumaParteAplicada();
    void filasCancelatorias();
    QString filtroCuenta() const;

    // Means of payment (recibomediospago.cpp)
    void pasoMedioDePago();
    bool examinaLinea();
    void lineaEfectivo(const QString &descripcion);
    void lineaCheque(const QString &descripcion);
    void lineaTarjeta(const QString &descripcion);
    void importeMedioDePago();
    QString asiento(const QString &campo) const;

    // Totals and formulas (recibototales.cpp)
    void totalesYFormulas();
    void leeEncabezado(bool todas);

    // Arguments
    QString m_tc;
    QString m_sucursal;
    QString m_numero;
    QString m_letra;
    QString m_cuenta;          // trimmed
    FormulasReporte &m_formulas;
    qint32 m_copias;
    qint32 m_lineas;

    QString m_idComprobante;
    QString m_tcAjustado;      // trimmed and fitted to 4 characters
    QString m_clave;           // session key

    // Run state
    bool m_esCobranza = false;
    bool m_incluirCuitLibrador = false;
    QString m_cuentaRetIVA, m_cuentaRetIB, m_cuentaRetGanancias, m_cuentaDescuento;
    ado::Recordset m_aplicados;
    ado::Recordset m_asientos;
    qint32 m_cantAplicados = 0;
    qint32 m_cantAsientos = 0;
    bool m_asientosLideran = false;
    Fila m_fila;
    bool m_filaAplicada = false;
    CuentasRecibo m_cuentasCache;

    // Totals
    text::Currency m_importeCpte, m_importeAplicado, m_importeSaldo, m_importeMP;
    text::Currency m_retGanancias, m_retIVA, m_retOtras, m_retIBrtos, m_retSUSS;
    text::Currency m_descuentosOtorgados, m_anticipo;
    QString m_concepto;

    Steps m_pasos;
    int m_omitidos = 0;
    int m_fallasBase = 0;      // the database object's count when the run began
};
