#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The report print class: prints report files (or saved report documents) to the screen, a
// printer, a file or mail, with the destination, printer, options and formula list set on it
// beforehand. A failed print throws (an ado::Exception with the report error's number) and
// outputs nothing.
class VornImpresion
{
public:
    // Destination codes.
    qint16 DestinoPantalla() const { return 0; }
    qint16 DestinoImpresora() const { return 1; }
    qint16 DestinoArchivo() const { return 2; }
    qint16 DestinoCorreo() const { return 3; }

    qint16 TipoDestino() const { return m_destino; }
    void setTipoDestino(qint16 codigo) { m_destino = codigo; }

    QString CarpetaReportes() const { return m_carpeta; }
    void setCarpetaReportes(const QString &carpeta) { m_carpeta = carpeta; }

    // Prints the report once. `formulas`: up to five "Nombre = 'valor'" of this print, each
    // naming a formula of the report or of its sub-reports; `subreportes`: up to three names
    // by slot, empty when none. The logon text names the database connection to read from;
    // it is used to pick the connection and kept nowhere.
    void ImprimirReporte(const QString &reporte, const QStringList &sortFields,
                         const QString &formulaSeleccion, const QString &logon,
                         const QStringList &formulas = {}, const QStringList &subreportes = {});

    // True when a report file (or saved document) answers to the name or path, as
    // ImprimirReporte finds it: "FC.RPT" is found as the report FC of the report folder.
    bool ExisteReporte(const QString &reporte) const;

    qint16 ValorCierre() const { return m_cierre; }
    void setValorCierre(qint16 valor) { m_cierre = valor; }

    // "PrintFileName" (the file to produce) and "PrintFileType" (31 PDF, 22 HTML, 15 RTF,
    // 25 spreadsheet, 7 saved report document) for prints to a file; "Copias" for printers.
    void Opcion(const QString &nombre, const QVariant &valor);
    QVariant Opcion(const QString &nombre) const;
    // Further files that every print to a file writes from the same rendered pages, each as
    // (file type, path): one document exported to several formats at the cost of one.
    void setSalidasAdicionales(const QList<QPair<int, QString>> &salidas) { m_salidas = salidas; }

    // The formula list applied to every following print, where the report has the formula;
    // empty entries are ignored. `base` is the list's first index, as the callers pass it.
    void Formulas(const QStringList &lista, int base = 0);
    QStringList Formulas() const { return m_formulas; }

    void setNombreImpresora(const QString &nombre) { m_nombreImpresora = nombre; }
    void setDispositivoImpresora(const QString &nombre) { m_dispositivo = nombre; }
    void setComplementoImpresora(const QString &complemento) { m_complemento = complemento; }
    QString NombreImpresora() const { return m_nombreImpresora; }
    QString DispositivoImpresora() const { return m_dispositivo; }
    QString ComplementoImpresora() const { return m_complemento; }

    // What the mail destination does with the report's PDF. Until one is installed, a print
    // to mail fails with a message that says mail is not available.
    using EnvioCorreo = std::function<void(const QString &pdf, const QString &titulo)>;
    static void setEnvioCorreo(EnvioCorreo envio);

private:
    qint16 m_destino = 0;
    qint16 m_cierre = 0;
    QString m_carpeta;
    QString m_archivo;
    int m_tipoArchivo = 31;
    int m_copias = 1;
    QStringList m_formulas;
    QList<QPair<int, QString>> m_salidas;
    QString m_nombreImpresora;
    QString m_dispositivo;
    QString m_complemento;
};
