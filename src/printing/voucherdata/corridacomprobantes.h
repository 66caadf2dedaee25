#pragma once

#include "platform/ado/recordset.h"
#include "dataupdates/sqlbuilders.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>

class DB_Dll;

// One run of the voucher print data: the values its sections share and the sections
// themselves, in the order the run calls them for each voucher. Sections never throw: a step
// that fails is written to KQERR.LOG, counted and passed over. While the database object is
// unattended the run asks nothing either.
class CorridaComprobantes
{
public:
    CorridaComprobantes(DB_Dll &db, const QString &idTarea, qint16 lineasSeccion);

    // Reads the settings of the whole run; `tc` is the run's (fitted) voucher type.
    void leeConfiguracion();
    // Deletes the workstation's rows of Aux_MV_Cpte.
    void borraFilasPuesto();
    // Writes every voucher of `lista` (a forward-only selection of V_MV_CPTE); with
    // `tipoPorFila` each voucher takes its type from its own row.
    void recorre(ado::Recordset &lista, bool tipoPorFila);

    // The failures passed over so far: the run's own and those the database object handled
    // (its boxes answered, or nobody asked) since the run began.
    int fallas() const;
    // What the operator must hear of the run's own failures (a currency without its code or
    // rate…), each once, in the order they happened.
    QStringList avisos() const { return m_avisos; }

    QString tc;                   // fitted to four characters
    QString muestraLogo = QStringLiteral("NO");

private:
    struct Despacho
    {
        QString controladoPor;
        QString descripcion;
    };
    // The working texts of one item line's batches and serials.
    struct LoteLinea
    {
        QString textoLote;
        QString textoSerie;
    };

    // ---- The error idiom of the run ---------------------------------------------------------
    // Runs a step; a failure is logged under `rutina`, counted, and the step passed over.
    bool paso(const char *rutina, const std::function<void()> &pasoDelProceso);
    // Runs a statement on the main connection; a failure is logged (the database object has
    // counted it).
    bool ejecuta(const QString &sql, const char *rutina);
    // An INSERT INTO Aux_MV_Cpte of the columns in `campos`.
    bool insertaFila(QList<CampoValor> &campos, const char *rutina);
    // Walks a selection row by row; a failure while reading it ends the walk.
    void porCadaFila(ado::Recordset &rs, const char *rutina,
                     const std::function<void(ado::Recordset &)> &fila);
    void cuentaFalla(const QString &rutina, const ado::Error &error);
    void anotaFalla(const QString &rutina, const ado::Error &error);

    // ---- Values of the current voucher ------------------------------------------------------
    void preparaComprobante();
    void secciones();
    QString numeroComprobante() const;
    QString texto(const QString &campo) const;
    static QString texto(const ado::Recordset &rs, const QString &campo);
    // The voucher's own rows: " WHERE USUARIO = … AND IDCOMPLEMENTO = n".
    QString condicionFilas() const;
    // The key columns every row of the voucher starts with.
    QList<CampoValor> camposClave(const QString &tipo) const;
    void bloqueTitulo();
    static QString importe(const QString &texto);
    // An amount of one of the voucher's lines as it prints: a credit note's without its sign,
    // whichever of its rows the data keep negative.
    QString cifra(const QString &texto) const;
    // The voucher's lines print with their VAT (letter B, and proformas when the company says
    // so), so that they add up to its total.
    bool lineasConIva(const QString &tcLinea) const;
    // An amount to the cent, in the regional form: taken to four decimals first and then to
    // two, which can move a cent.
    static QString alCentavo(double importe);
    // An amount plus its VAT at a rate, to the cent: what a price including VAT prints.
    static QString conIva(const QString &importe, const QString &alicuota);

    // ---- Sections ---------------------------------------------------------------------------
    void grabaEncabezado();
    void grabaQR();
    void grabaTareas();
    void grabaInsumos();
    void grabaInsumosPedido();
    void grabaOtrosConceptos();
    void grabaPieDePagina();
    void actualizaImporteEnLetras();
    void actualizaEncabezado();
    void actualizaFormaDePago();

    // ---- Helpers of the sections ------------------------------------------------------------
    QString textoEncabezado(bool &hay);
    bool insertaConValores(const QStringList &columnas, const QVariantList &valores,
                           const char *rutina);
    QString horas(const QString &minutos) const;
    void filaInsumo(ado::Recordset &rs, QString &resumenLotes);
    LoteLinea pasoLotes(ado::Recordset &rs, QString &resumenLotes);
    void agregaDatosDespacho(QString &textoLote);
    void grabaDespacho(const QString &textoLote);
    std::optional<Despacho> buscaDespacho(const QString &lote);
    QString codigoProveedor(const QString &idArticulo);
    QString descripcionMoneda(const QString &codigo);
    QString codigoMonedaAfip(const QString &codigo);
    QString cotizacionDelDia(const QString &codigo, const QDate &fecha);
    QString cotizacionDelComprobante(const QString &codigo);
    // The TASA column of a query's first row, empty when it has none.
    QString primeraTasa(const QString &sql);
    void grabaResumenLotes(const QString &resumen);

    DB_Dll &m_db;
    QString m_clavePuesto;
    QString m_idTarea;
    qint16 m_lineasSeccion;
    int m_fallas = 0;
    int m_fallasBase = 0;       // the database object's count when the run began
    QStringList m_avisos;

    bool m_entregadoMostrador = false;
    bool m_noMostrarImportesEnOT = false;
    bool m_robaIvaProforma = false;
    bool m_retail = false;
    bool m_ignoraCerosEnOC = false;

    ado::Recordset *m_lista = nullptr;
    QString m_sucursalCpte;
    QString m_numeroCpte;
    QString m_letraCpte;
    QString m_idComplementoCpte;
    QString m_condicionCpte;
    QString m_cae;
    bool m_tieneCAE = false;
    bool m_esFCE = false;
    bool m_notaCredito = false;
    bool m_discriminaIva = false; // letters A and M: net amounts, VAT apart
    QString m_moneda;
    QString m_importe;          // the voucher's amount without its sign
    QString m_cotizacion;       // the rate of a foreign currency, empty in pesos
    QString m_importeLetras;
    QString m_tituloSeccion;
    bool m_encabezadoLeido = false;
    bool m_hayEncabezado = false;
    QString m_textoEncabezado;

    // Look-ups that cannot change during a run.
    QHash<QString, QString> m_codigosProveedor;
    QHash<QString, std::optional<Despacho>> m_despachos;
    QHash<QString, QString> m_monedas;
};
