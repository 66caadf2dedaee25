#pragma once

#include "lookup/pedidoconsulta.h"
#include "platform/ado/recordset.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;
class VornUtil;

// The list lookup window: runs one SELECT, shows its rows with one search box above each
// column, and hands back the chosen row (or the checked rows) through its public members.
class Lib_FrmCons3 : public QDialog,
                     public lookup::PedidoConsulta,
                     public lookup::RespuestaConsulta
{
    Q_OBJECT

public:
    explicit Lib_FrmCons3(QWidget *parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- Public members, set by the caller before the load (besides the request) ---------
    QVariant StkNivel1;
    QVariant StkNivel2;
    QVariant StkNivel3;
    QVariant StkNivel4;
    QString MuestraStock;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;

    // ---- Controls ------------------------------------------------------------------------
    QPushButton *CmdNuevo = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *CmdTodos = nullptr;
    QWidget *picFields = nullptr;
    QList<QComboBox *> CmbSearch;
    QTreeWidget *ListView1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QFrame *Frame1 = nullptr;
    QPushButton *CmdAceptar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *CmdNueva = nullptr;

    // Runs the statement and rebuilds columns, search boxes and rows.
    void Form_Load();
    // Places the search boxes over their columns and sizes the list, panel and window.
    void CalcularAncho();

    // The first column (from 1) whose title is `Columna` (trimmed, any case); 0 when none.
    int IndiceColumna(const QString &Columna) const;
    // The first row (from 1) whose column `Clave` (0 the first) begins with `QueValor`.
    int Busqueda(int Clave, const QString &QueValor) const;
    void OrdenarPorFecha(const QString &Cual);

    // Commands of the buttons and keys.
    void CmdAceptar_Click();
    void cmdCancelar_Click();
    void CmdNueva_Click();
    void CmdTodos_Click();
    void CmdNuevo_Click();
    // F5 in search box i: narrows the statement with the box's text and reloads.
    void BuscarEnBase(int i);
    // The incremental search of box i.
    void CmbSearch_Change(int i);
    void ColumnClick(int columna);
    void ReportarFaltante();

    // The program the "N&uevo" command starts for a table, and its parameter.
    struct Mantenimiento
    {
        QString programa;
        QString parametro;
    };
    static Mantenimiento mantenimientoDe(const QString &tabla);

    // Internal state the searches rely on.
    QString tablaConsulta() const { return TablaConsulta; }
    QString sqlInicial() const { return SqlInicial; }
    bool esConsultaArticulos() const { return EsConsultaArticulos; }
    int busquedaActiva() const { return BusquedaActiva; }
    // The value of column c (from 1) of a row as the list shows it.
    static QString valorColumna(const QTreeWidgetItem *item, int c);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Encolumnar();
    void Leer();
    void LeerAnchos();
    void Distribuir();
    QComboBox *cajaBusqueda(int i);
    QString colorStock() const;
    bool teclaLista(QKeyEvent *key);
    bool teclaBusqueda(int i, QKeyEvent *key);
    void ocultar();
    VornUtil &util();

    bool EsConsultaArticulos = false;
    QString SqlInicial;
    QString SqlBase;
    QString SqlOrden;
    QString TablaConsulta;
    int BusquedaActiva = 0;
    ado::Recordset rs;
    QWidget *m_vista = nullptr;
    std::unique_ptr<VornUtil> m_util;
    int m_ordenColumna = 0;
    Qt::SortOrder m_orden = Qt::AscendingOrder;
};
