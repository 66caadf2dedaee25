// Paged grid (controls/grid): `KqDbGridA` is one QWidget that lays out its parts and forwards;
// the procedures of loading and paging, fill and totals, search, ordering, the column chooser
// and the events live in files of their own beside it (`kqdbgrida*.cpp`). Its inner grid is a
// QTableView over `GridModel`, the rows of the page on screen addressed as a flex grid: row 0 is
// the header row (the view's header shows it), column 0 the ordinal or check column; cell
// colours and fonts live in the model. The SQL texts (`aliases`, `pagingsql`, `ordersql`,
// `searchsql`, `fieldlists`, `layoutrow`) are pure functions tested with tables of cases. Rows
// are counted by the server (`SELECT COUNT(*)` over the count query, an ORDER BY without TOP
// left out) and pages by arithmetic; Oracle's ROWNUM is applied to the ordered rows. The
// database is reached only through `griddb` (the main `DB_Dll`). Design data go to the command
// bar's `PropertyBag`; the 24 events are signals with the family's names, by-reference arguments
// as reference parameters (hosts connect directly); `Toolbar3Click` carries the QAction whose
// objectName is the key. The toolbar's spreadsheet exports and print preview are the control's
// own unless the program installs others with `KqDbGridA::setAcciones`. The saved layout's
// program key leaves out the command line's "@Password" value; rows saved under the old key are
// still read, and replaced at the next save. Every move the control makes of its own current
// cell (a fill, a header click, a search on the page) goes through `moverCelda` and reaches the
// host as no row or selection change: a host marks only what the person moves to. Searches that
// find nothing are dropped and the whole list counted again; the page fill that follows writes
// its headers, key included, from the page query, in the order chosen. An order on a column that
// is not found (the ordinal column, none current) is the list's own. A page size whose pages the
// page box cannot number (32,767) is refused in words before anything is read; rows counted
// again beyond the size in force take the smallest size that can, with the same words.

#pragma once

#include "controls/grid/gridquery.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace ado { class Recordset; }

class DB_Dll;
class GridModel;
class PropertyBag;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTextBrowser;
class QToolBar;
class QToolButton;
class WholeLabel;

// The paged database grid: a host gives it a query, a key column and a few settings, calls
// LoadKqDBGrid, and the control browses the query page by page, searches, orders, lets the user
// choose columns and totals. It knows nothing of its hosts: they set its properties, call its
// methods and receive its signals. Lengths are twips (15 to the pixel).
//
// The inner grid is a QTableView over GridModel, addressed as a flex grid: row 0 is the header
// row, column 0 the ordinal column, data column c shows field c - 1 of the page query.
class KqDbGridA : public QWidget
{
    Q_OBJECT

    Q_PROPERTY(QString ConString READ ConString WRITE setConString)
    Q_PROPERTY(QString sql READ sql WRITE setSql)
    Q_PROPERTY(QString PrimaryKey READ PrimaryKey WRITE setPrimaryKey)
    Q_PROPERTY(int Find READ Find WRITE setFind)
    Q_PROPERTY(int Order READ Order WRITE setOrder)
    Q_PROPERTY(int AlignCommandBar READ AlignCommandBar WRITE setAlignCommandBar)
    Q_PROPERTY(int AlignFilterBar READ AlignFilterBar WRITE setAlignFilterBar)
    Q_PROPERTY(int PageSize READ PageSize WRITE setPageSize)
    Q_PROPERTY(bool AnchoColFijo READ AnchoColFijo WRITE setAnchoColFijo)
    Q_PROPERTY(QString CamposSel READ CamposSel WRITE setCamposSel)
    Q_PROPERTY(QString Campos READ Campos WRITE setCampos)
    Q_PROPERTY(QString OrdinalSel READ OrdinalSel WRITE setOrdinalSel)
    Q_PROPERTY(bool Columnas READ Columnas WRITE setColumnas)
    Q_PROPERTY(bool OcultarOrdenar READ OcultarOrdenar WRITE setOcultarOrdenar)
    Q_PROPERTY(QString OrderBy READ OrderBy WRITE setOrderBy)
    Q_PROPERTY(int OrdenSent READ OrdenSent WRITE setOrdenSent)
    Q_PROPERTY(int PaginaActual READ PaginaActual)
    Q_PROPERTY(int UltimaPagina READ UltimaPagina)
    Q_PROPERTY(int FormatDate READ FormatDate WRITE setFormatDate)
    Q_PROPERTY(QVariant NuevoEnabled READ NuevoEnabled WRITE setNuevoEnabled)
    Q_PROPERTY(QVariant MapaEnabled READ MapaEnabled WRITE setMapaEnabled)
    Q_PROPERTY(QVariant MailEnabled READ MailEnabled WRITE setMailEnabled)
    Q_PROPERTY(QVariant GuiaEnabled READ GuiaEnabled WRITE setGuiaEnabled)
    Q_PROPERTY(QVariant SobreEnabled READ SobreEnabled WRITE setSobreEnabled)
    Q_PROPERTY(QVariant ConfigEnabled READ ConfigEnabled WRITE setConfigEnabled)

public:
    explicit KqDbGridA(QWidget *parent = nullptr);
    ~KqDbGridA() override;

    // The database the grid reads; the program's main one unless a host hands it another.
    void setBaseDatos(DB_Dll &db) { m_db = &db; }
    // The query on screen, as one value.
    const GridQuery &consulta() const { return m_query; }

    // ---- Public variables, in the family's order ------------------------------------------
    QString gCampos;
    QString gCamposOrden;
    QString gCamposSel;
    QString gOrdinalSel;
    bool Cancelar = false;
    bool pCheckList = false;
    QTableView *MsFlexGrid = nullptr;
    QLineEdit *TxtEdit = nullptr;
    QString pConnString;
    bool pColorIntercalado = false;
    QString pCamposTotalizar;
    QString gCamposSum;
    QString gOperacion;
    QString gColumnaTotalF;
    QString gLeyendaTot;
    bool gTotalFinal = false;
    qint32 gColorTot = 0;
    bool gPintarFila = false;
    int prevRow = -1;

    // The cells of the inner grid (flex-grid addressing).
    GridModel &grilla() const { return *m_model; }
    // The current cell of the inner grid: Row 0 is the header row. A host's move raises the
    // row change, as a person's does.
    int Row() const;
    int Col() const;
    void setRowCol(int row, int col);
    // Column widths in twips; 0 hides a column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);

    // ---- Design data of the host window -----------------------------------------------------
    void initProperties();
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // ---- Properties ---------------------------------------------------------------------------
    QString ConString() const { return pConnString; }
    void setConString(const QString &value);
    QString sql() const { return m_query.base; }
    void setSql(const QString &value);
    QString PrimaryKey() const { return m_query.key; }
    void setPrimaryKey(const QString &value);
    int Find() const { return m_query.scope; }
    void setFind(int value);
    int Order() const { return m_Order; }
    void setOrder(int value);
    int AlignCommandBar() const { return m_AlignCommandBar; }
    void setAlignCommandBar(int value);
    int AlignFilterBar() const { return m_AlignFilterBar; }
    void setAlignFilterBar(int value);
    int PageSize() const { return int(m_query.pageSize); }
    void setPageSize(int value);
    bool AnchoColFijo() const { return m_AnchoColFijo; }
    void setAnchoColFijo(bool value);
    QString CamposSel() const { return m_query.chosenFields; }
    void setCamposSel(const QString &value);
    QString Campos() const { return m_query.fields; }
    void setCampos(const QString &value);
    QString OrdinalSel() const { return m_OrdinalSel; }
    void setOrdinalSel(const QString &value);
    bool Columnas() const { return m_Columnas; }
    void setColumnas(bool value);
    bool OcultarOrdenar() const { return m_OcultarOrdenar; }
    void setOcultarOrdenar(bool value);
    QString OrderBy() const { return m_query.order; }
    void setOrderBy(const QString &value);
    int OrdenSent() const { return m_OrdenSent; }
    void setOrdenSent(int value);
    int PaginaActual() const { return m_query.page; }
    int UltimaPagina() const { return m_UltimaPagina; }
    int FormatDate() const { return m_FormatDate; }
    void setFormatDate(int value);
    QVariant NuevoEnabled() { return botonHost(0); }
    void setNuevoEnabled(const QVariant &v) { setBotonHost(0, v); }
    QVariant MapaEnabled() { return botonHost(1); }
    void setMapaEnabled(const QVariant &v) { setBotonHost(1, v); }
    QVariant MailEnabled() { return botonHost(2); }
    void setMailEnabled(const QVariant &v) { setBotonHost(2, v); }
    QVariant GuiaEnabled() { return botonHost(3); }
    void setGuiaEnabled(const QVariant &v) { setBotonHost(3, v); }
    QVariant SobreEnabled() { return botonHost(4); }
    void setSobreEnabled(const QVariant &v) { setBotonHost(4, v); }
    QVariant ConfigEnabled() { return botonHost(5); }
    void setConfigEnabled(const QVariant &v) { setBotonHost(5, v); }

    // ---- Methods ------------------------------------------------------------------------------
    Q_INVOKABLE void Inicializa();
    Q_INVOKABLE QString EquiCampo(const QString &Campo, bool Equivalencia) const;
    Q_INVOKABLE int queCol(const QString &Nombre) const;
    Q_INVOKABLE void ConfigurarFlexGridModern();
    Q_INVOKABLE void LoadKqDBGrid();
    Q_INVOKABLE void CargarCampos();
    Q_INVOKABLE void CargarPaginas();
    Q_INVOKABLE void CargarPagina(int Cual);
    Q_INVOKABLE void CargarGrid();
    Q_INVOKABLE void AsignarOrdinal();
    Q_INVOKABLE void AjustarColumnas();
    Q_INVOKABLE void AjustarGrid();
    Q_INVOKABLE void TotalizadorFinal();
    Q_INVOKABLE void ImgOrdenAsc_Click();
    Q_INVOKABLE void ImgOrdenDesc_Click();
    Q_INVOKABLE void CargarCamposSel();
    Q_INVOKABLE void LeerCampos();
    Q_INVOKABLE void GrabaCampos();
    Q_INVOKABLE void CargarCombo();
    Q_INVOKABLE int IndexColGrid(const QString &Titulo) const;

    // HTML print preview (kqdbgridapreview.cpp): the page of what `Grid` shows, written into
    // the temporary folder, loaded into WebBrowser1 and opened in the print preview.
    void VistaPreviaGrid(QTableView *Grid);
    // The page's head; `blnWithFrames` leaves out "<BODY>".
    static QString getCabeceraHTML(const QString &Titulo, bool blnWithFrames);
    // A colour number (0xBBGGRR; negative for a system colour) as decimal text, in the HTML
    // form "#RRGGBB". Throws the type-mismatch error for a text that is no number.
    static QString ColorARGB(const QString &Color);
    void PreviaFinal();

    // The whole-query and grid spreadsheet exports and the print preview of the command
    // toolbar: the control's own unless the program installs others.
    struct Acciones
    {
        std::function<void(const QString &consulta)> exportarConsulta;
        std::function<void(KqDbGridA &grilla)> exportarGrilla;
        std::function<void(KqDbGridA &grilla)> vistaPrevia;
        // The executable name of the family's customer-list program (whole-query export).
        QString programaClientes;
    };
    static void setAcciones(const Acciones &acciones);

Q_SIGNALS:
    void CambioPagina(int &PageNumber);
    void AjusteColumnas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MsFlexGridSelChange();
    void MSFlexGridKeyDown(int &KeyCode, int &Shift);
    void MSFlexGridKeyPress(int &KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(int &Button, int &Shift, float &X, float &Y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(int &KeyCode, int &Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(int &KeyCode, int &Shift);
    void txtEditKeyPress(int &KeyAscii);
    void txtEditMouseDown(int &Button, int &Shift, float &X, float &Y);
    // The key of the button is its objectName ("NUEVO", "MAPA", ...).
    void Toolbar3Click(QAction *Button);
    void cmbAccionClick(QString &Texto);
    // A property the host's design data keep changed.
    void propertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction and look (kqdbgrida.cpp).
    void crearFiltros();
    void crearComandos();
    void crearEstado();
    void crearSelector();
    void conectarGrilla();
    void marcarCambio(const QString &name);
    void MarcarFila(int Fila);
    void DesmarcarFila(int Fila);
    int anchoTexto(const QString &text) const;   // twips, in the control's font
    // The control's own move of its current cell: every one goes through here.
    void moverCelda(int row, int col);
    QVariant botonHost(int i);
    void setBotonHost(int i, const QVariant &value);
    void marcarMenu(QMenu *menu, int elegido);
    void clicMenu(QMenu *menu, int elegido, int &valor);

    // Loading and paging (kqdbgridaload.cpp).
    void leerAlias();
    DB_Dll &baseDatos() const;
    void MostrarPagina();
    void escribirEtiquetaPagina();
    bool mostrarEnCaja(int entrada);
    void paginaElegida(int entrada);
    void cmdPrimero();
    void cmdAnterior();
    void cmdSiguiente();
    void cmdUltimo();
    void tamanoElegido(int entrada);
    void tamanoEscrito();
    // Whether the page box can number the pages of the rows counted at page size `tamano`;
    // when not, the size box shows the size in force again and the person is told the smallest
    // size that can.
    bool tamanoAdmitido(qint64 tamano);
    // The size box shows the size in force, its entry current when it has one: the box takes
    // its text for a choice of the person's when the keyboard leaves it on another entry's.
    void mostrarTamano();
    void SincronizarControles();
    void encabezadosSinFilas(ado::Recordset &rs);

    // Searching and ordering (kqdbgridasearch.cpp, kqdbgridaorder.cpp).
    void BuscarEnGrilla();
    void pintarCoincidencias(int columna, const QString &texto);
    void ArmarOrderBy();

    // Column chooser (kqdbgridachooser.cpp).
    void cmdColumnas_Click();
    void cmdAplicar_Click();
    void cmdTodos_Click();
    void moverEntrada(int paso);

    // Toolbars, keys and events (kqdbgridaevents.cpp).
    void Toolbar1Click(const QString &clave);
    void Toolbar3Clicked(QAction *boton);
    static const Acciones &acciones();
    void clicGrilla(int mouseRow, int mouseCol);
    bool teclaControl(QKeyEvent *event);
    bool teclaGrilla(QKeyEvent *event);
    // Esc: the program ends through the closing of its windows.
    void terminarPrograma();
    void alternarMarca(int fila);
    void irAColumnaVisible(int paso);

    // The page the print preview shows, created on first use.
    QTextBrowser *navegador();

    // Inner controls.
    GridModel *m_model = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;
    QTableView *MSFlexGrid1 = nullptr;
    QLineEdit *txtEdit1 = nullptr;
    QFrame *FrmFiltros = nullptr;
    QComboBox *CboFiltroCampo = nullptr;
    QLineEdit *txtBuscar = nullptr;
    QComboBox *CboRegistros = nullptr;
    WholeLabel *LblAccion = nullptr;
    QComboBox *cmbAccion = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QMenu *menuBuscar = nullptr;
    QToolBar *Toolbar3 = nullptr;
    QList<QAction *> m_botonesHost;      // NUEVO ... Configurar, SALIR
    QFrame *FrmComandos = nullptr;
    QPushButton *btnPrimero = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnSiguiente = nullptr;
    QPushButton *btnUltimo = nullptr;
    QLabel *lblPagSelect = nullptr;
    QComboBox *cboPagSelect = nullptr;
    QLabel *lblPaginas = nullptr;
    QPushButton *cmdColumnas = nullptr;
    QToolBar *Toolbar2 = nullptr;
    QMenu *menuOrden = nullptr;
    QToolButton *ImgOrdenN = nullptr;
    QToolButton *ImgOrdenAsc = nullptr;
    QToolButton *ImgOrdenDesc = nullptr;
    QLabel *LblTotalReg = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *panelEstado = nullptr;
    QProgressBar *Pbar = nullptr;
    QPushButton *CmdCancel = nullptr;
    QFrame *FrmSelCol = nullptr;
    QListWidget *LstCampos = nullptr;

    // The query: base statement, key, columns, searches, order, page and page size.
    GridQuery m_query;
    DB_Dll *m_db = nullptr;

    // Private state, in the family's order.
    bool RepetirMovimiento = false;
    bool ModoClientes = false;
    int m_OrdenSent = 0;
    qint64 CantidadRegistros = 0;
    int m_UltimaPagina = 0;
    QString CamposCorchetes;
    QString CamposSelLista;
    QString m_OrdinalSel;
    int m_Order = 1;
    int ColumnaOrden = 0;
    int m_AlignCommandBar = 2;
    int m_AlignFilterBar = 1;
    bool m_AnchoColFijo = false;
    bool m_Columnas = false;
    bool m_OcultarOrdenar = false;
    bool SinRecarga = false;
    // The control moves its current cell itself (a fill, an order, a search): no move of the
    // person's, so the host hears of no row or selection change.
    bool m_celdaPropia = false;
    QString TablaBase;
    int m_FormatDate = 103;
    bool CancelarCarga = false;
    bool m_habilitados[6] = {true, true, true, true, true, true};

    int m_cuentaArriba = 0;
    int m_cuentaAbajo = 0;
    QList<int> m_anchos;   // twips per column
};
