// The outward face: toolbars, the action box, keys and clicks on the inner grid, and the events
// raised to the host.
#include "controls/grid/kqdbgrida.h"

#include "controls/grid/gridmodel.h"
#include "controls/grid/gridtext.h"
#include "controls/grid/silentstep.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "platform/ui/virtualkey.h"
#include "utilities/runtime.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

// Doubles as a marker: the event filter clears the search box on focus when its text equals this
// exactly, so both uses must share the constant.
const QString Pista = QStringLiteral("Ingrese el texto a buscar...");
// The two states of a check cell in column 0. alternarMarca compares with Vacia, so a cell with
// other text counts as marked.
const QString Marcada = QStringLiteral("\u00FE");
const QString Vacia = QStringLiteral("q");

// Windows virtual-key codes of the keys the control and its hosts look at.
int codigoTecla(const QKeyEvent *e)
{
    return ui::virtualKey(e->key());
}

// Adds up the held buttons, so left and right together give 3 and none gives 0.
int botonRaton(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0)
        | (b & Qt::MiddleButton ? 4 : 0);
}

} // namespace

// Wires the inner widgets to the control's methods and to the events for the host. The view needs
// its model before this runs: setModel installs a new selection model, and connections made to the
// former one would no longer report moves.
void KqDbGridA::conectarGrilla()
{
    connect(btnPrimero, &QPushButton::clicked, this, [this] { cmdPrimero(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { cmdAnterior(); });
    connect(btnSiguiente, &QPushButton::clicked, this, [this] { cmdSiguiente(); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { cmdUltimo(); });
    // currentIndexChanged also fires when code changes the page box, so filling or resetting it
    // reaches paginaElegida. The two boxes wired with activated react to the person's choice
    // alone.
    connect(cboPagSelect, &QComboBox::currentIndexChanged, this,
            [this](int i) { paginaElegida(i); });
    connect(CboRegistros, &QComboBox::activated, this, [this](int i) { tamanoElegido(i); });
    connect(cmdColumnas, &QPushButton::clicked, this, [this] { cmdColumnas_Click(); });
    connect(ImgOrdenAsc, &QToolButton::clicked, this, [this] { ImgOrdenAsc_Click(); });
    connect(ImgOrdenDesc, &QToolButton::clicked, this, [this] { ImgOrdenDesc_Click(); });
    connect(ImgOrdenN, &QToolButton::clicked, this, [this] {
        m_OrdenSent = 0;
        CargarGrid();
    });
    connect(cmbAccion, &QComboBox::activated, this, [this] {
        QString texto = cmbAccion->currentText().trimmed();
        Q_EMIT cmbAccionClick(texto);
    });

    // The view counts data rows from 0, while the grid's row 0 is the header, hence the added 1.
    connect(MSFlexGrid1, &QTableView::clicked, this,
            [this](const QModelIndex &i) { clicGrilla(i.row() + 1, i.column()); });
    connect(MSFlexGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // A click on a header selects its whole column: the selection ends on the last row.
        moverCelda(1, c);
        clicGrilla(0, c);
    });
    connect(MSFlexGrid1, &QTableView::doubleClicked, this, [this] { Q_EMIT MsFlexGridDblClick(); });
    // A cell the control makes current itself reaches the host as no row change: a host marks
    // the row a person moves to.
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        Q_EMIT MSFlexGridLeaveCell();
        Q_EMIT MsFlexGridEnterCell();
        if (!m_celdaPropia)
            Q_EMIT MSFlexGridRowColChange();
    });
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_celdaPropia)
            Q_EMIT MsFlexGridSelChange();
    });
    // The flag keeps this clearing of the current cell from reaching the host as a row or
    // selection change. The rollback restores the flag's earlier value, so a reset inside another
    // guarded move does not end that guard early.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A new page: the view's selection model stays the same object.
        const QScopedValueRollback<bool> propia(m_celdaPropia, true);
        MSFlexGrid1->setCurrentIndex(QModelIndex());
    });

    connect(txtEdit1, &QLineEdit::textChanged, this, [this] { Q_EMIT txtEditChange(); });
    // Mouse presses on the cells are delivered to the viewport, not to the view, so the filter has
    // to sit on it for MSFlexGridMouseDown to be raised.
    MSFlexGrid1->viewport()->installEventFilter(this);
    // Without tracking, move events arrive just while a button is held, and eventFilter turns each
    // of them into txtEditMouseDown.
    txtEdit1->setMouseTracking(true);
}

// Rebuilds the action box from the text of the base query and puts the hint back in the search
// box. The wording matters: the chosen text itself is what cmbAccionClick hands to the host. A
// query that contains both CLIENTE and PROVEEDOR gets the client actions, as that test comes
// first.
void KqDbGridA::CargarCombo()
{
    txtBuscar->setText(Pista);
    cmbAccion->clear();
    cmbAccion->addItems({QString(), QStringLiteral("Ver Mapa"), QStringLiteral("Enviar Mensaje")});
    if (gridtext::contiene(m_query.base, QStringLiteral("CLIENTE"))) {
        ModoClientes = true;
        cmbAccion->addItems({QStringLiteral("Imprimir Guia Transporte"),
                             QStringLiteral("Imprimir Sobre"), QStringLiteral("Asignar Vendedor"),
                             QStringLiteral("Asignar Zona"),
                             QStringLiteral("Aumentar Valores de Facturacion automatica")});
    } else {
        ModoClientes = false;
        if (gridtext::contiene(m_query.base, QStringLiteral("PROVEEDOR"))) {
            cmbAccion->addItems({QStringLiteral("Asignar Retencion Ganancias"),
                                 QStringLiteral("Asignar Retencion Ingresos Brutos"),
                                 QStringLiteral("Asignar Retencion Ingresos SUSS"),
                                 QStringLiteral("Asignar Motivo De Compra"),
                                 QStringLiteral("Asignar Categoria"),
                                 QStringLiteral("Asignar Clasificacion"),
                                 QStringLiteral("Asignar Imputacion")});
        }
    }
}

// Finds a column by its header in row 0, ignoring case and outer spaces; the first match wins. A
// missing title gives Cols(), one past the last column, so callers must compare with that and not
// with -1.
int KqDbGridA::IndexColGrid(const QString &Titulo) const
{
    for (int c = 0; c < m_model->Cols(); ++c) {
        if (m_model->TextMatrix(0, c).trimmed().compare(Titulo.trimmed(), Qt::CaseInsensitive)
            == 0)
            return c;
    }
    return m_model->Cols();
}

// Runs a toolbar command by its key, ignoring case. The F9 shortcut enters here as well, so button
// and key share one path; an unknown key does nothing.
void KqDbGridA::Toolbar1Click(const QString &clave)
{
    const auto es = [&](const char *k) {
        return clave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    };
    if (es("BUSCAR")) {
        BuscarEnGrilla();
    } else if (es("ACTUALIZAR")) {
        // The searches and the record count are dropped before CargarPaginas, so the pages are
        // worked out afresh and not from the last search.
        m_query.searches.clear();
        CantidadRegistros = 0;
        CancelarCarga = false;
        CargarPaginas();
    } else if (es("AJUSTACOL")) {
        AjustarColumnas();
        Q_EMIT AjusteColumnas();
    } else if (es("Excel")) {
        const Acciones &a = acciones();
        // The test for an empty programaClientes keeps an unset name from matching an empty
        // program name.
        const bool clientes = !a.programaClientes.isEmpty()
            && exeName().compare(a.programaClientes, Qt::CaseInsensitive) == 0;
        // The client program exports the query text, other cases the grid itself. In the client
        // case a missing exportarConsulta means no export at all; it does not fall back to
        // exportarGrilla.
        if (!m_query.base.trimmed().isEmpty() && clientes) {
            if (a.exportarConsulta)
                a.exportarConsulta(m_query.base);
        } else if (a.exportarGrilla) {
            a.exportarGrilla(*this);
        }
    } else if (es("VISTAPREVIA")) {
        if (acciones().vistaPrevia)
            acciones().vistaPrevia(*this);
    }
}

void KqDbGridA::Toolbar3Clicked(QAction *boton)
{
    Q_EMIT Toolbar3Click(boton);
}

// A row outside the grid is ignored, which covers a current row of -1. Whatever is not Vacia turns
// into Vacia, so a cell that was never filled in becomes unmarked on the first call.
void KqDbGridA::alternarMarca(int fila)
{
    if (fila < 0 || fila >= m_model->Rows())
        return;
    m_model->setTextMatrix(fila, 0, m_model->TextMatrix(fila, 0) == Vacia ? Marcada : Vacia);
}

// Handles clicks on cells and, with mouseRow 0, on headers. The row highlight follows clicks on
// data rows; column 0 toggles marks in check-list mode; a header further right changes the sort
// direction and reloads. MsFlexGridClick goes out last, when all this is done.
void KqDbGridA::clicGrilla(int mouseRow, int mouseCol)
{
    // The row comes from the current cell, not from the click: for a header click the caller has
    // already moved the cell to row 1.
    const int fila = Row();
    // Only a header click selects the whole column (the selection then ends on the last row). A
    // click on the last data row also ends there, but it must not re-sort the page or toggle
    // every mark.
    const bool columnaEntera = mouseRow == 0 && m_model->Rows() - 1 != 1;
    if (mouseRow > 0) {
        // -1 stands for no highlighted row yet, so there is nothing to unmark.
        if (prevRow != -1)
            DesmarcarFila(prevRow);
        MarcarFila(fila);
        prevRow = fila;
    }
    if (pCheckList && mouseCol == 0) {
        // Each row is toggled on its own, so a mixed column is inverted rather than made uniform.
        // With a single data row Rows() is 2, columnaEntera is false, and the current row alone is
        // toggled.
        if (columnaEntera) {
            for (int r = 1; r < m_model->Rows(); ++r)
                alternarMarca(r);
        } else {
            alternarMarca(fila);
        }
    }
    if (mouseCol > 0 && columnaEntera && !m_OcultarOrdenar) {
        // Steps 0, 1, 2 and back to 0. A value outside that range is left alone, but the grid is
        // still reloaded.
        if (m_OrdenSent >= 0 && m_OrdenSent <= 2)
            m_OrdenSent = (m_OrdenSent + 1) % 3;
        CargarGrid();
    }
    Q_EMIT MsFlexGridClick();
}

// Walks in the direction of paso past columns 20 wide or less. From a zero-width column 2 with
// column 3 also at zero and 4 wide, a step of 1 lands on 4. If the walk leaves the grid, the cell
// stays where it is, and MsFlexGridEnterCell is raised all the same.
void KqDbGridA::irAColumnaVisible(int paso)
{
    int c = Col();
    while (c >= 0 && c < m_model->Cols() && ColWidth(c) <= 20)
        c += paso;
    // The person's arrow key: the host hears of the move.
    if (c >= 0 && c < m_model->Cols())
        setRowCol(Row(), c);
    Q_EMIT MsFlexGridEnterCell();
}

// Keys that work in whichever watched widget has the focus. True tells eventFilter to swallow the
// key, so the widget does not see it.
bool KqDbGridA::teclaControl(QKeyEvent *event)
{
    switch (codigoTecla(event)) {
    case 120:   // F9
        Toolbar1Click(QStringLiteral("ACTUALIZAR"));
        return true;
    case 114:   // F3, even while the button is hidden
        // constFirst needs a non-empty list: the host buttons must exist before keys can arrive
        // here.
        Toolbar3Clicked(m_botonesHost.constFirst());
        return true;
    case 27:    // Esc ends the program
        terminarPrograma();
        return true;
    default:
        return false;
    }
}

void KqDbGridA::terminarPrograma()
{
    // Through the closing of every window, the host's last: a window that refuses to close (a
    // form whose user keeps what was typed) keeps the program running.
    QWidget *propia = window();
    // Hidden windows are not asked. A refusal stops the loop at once, but windows that had already
    // closed stay closed.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != propia && w->isVisible() && !w->close())
            return;
    }
    if (propia->isVisible() && !propia->close())
        return;
    ui::terminate(0);
}

// Gives the key to the host first and then applies the grid's own paging, searching and column
// moves. It runs before the view handles the key, so Row() and Col() still show the cell the
// person is leaving. True keeps the key from the view.
bool KqDbGridA::teclaGrilla(QKeyEvent *event)
{
    int KeyCode = codigoTecla(event);
    int Shift = ui::shiftState(event->modifiers());
    Q_EMIT MSFlexGridKeyDown(KeyCode, Shift);
    // A code of 0 at this point stops the key: neither the steps below nor the view act on it.
    if (KeyCode == 0)
        return true;
    const auto paso = pasoSilencioso;
    bool consumida = false;
    paso([&] {
        // 34 is Page Down and 33 Page Up. Both are consumed, otherwise the view would scroll on
        // the new page as well.
        if (KeyCode == 34) {
            cmdSiguiente();
            consumida = true;
        } else if (KeyCode == 33) {
            cmdAnterior();
            consumida = true;
        }
    });
    // Down turns the page on the second press made on the last row. With 10 data rows, the press
    // on row 9 just moves to 10, the next sets the count to 1, and the one after calls
    // cmdSiguiente and resets it. Up clears this count.
    paso([&] {
        if (KeyCode != 40)
            return;
        m_cuentaArriba = 0;
        if (Row() == m_model->Rows() - 1) {
            if (m_cuentaAbajo == 1) {
                cmdSiguiente();
                m_cuentaAbajo = 0;
            } else {
                ++m_cuentaAbajo;
            }
        }
    });
    // The same for Up on row 1, the first data row, with its own count and cmdAnterior. Down
    // clears that count in turn.
    paso([&] {
        if (KeyCode != 38)
            return;
        m_cuentaAbajo = 0;
        if (Row() == 1) {
            if (m_cuentaArriba == 1) {
                cmdAnterior();
                m_cuentaArriba = 0;
            } else {
                ++m_cuentaArriba;
            }
        }
    });
    paso([&] {
        const bool letra = KeyCode >= 'A' && KeyCode <= 'Z';
        const bool digito = KeyCode >= '0' && KeyCode <= '9';
        if (!letra && !digito)
            return;
        // Typing in the grid starts a search.
        txtBuscar->setText(QString(QChar(KeyCode)));
        // The key's character has already replaced the old text, hint included, so the focus
        // handler finds no hint to clear and the character survives.
        txtBuscar->setStyleSheet(QStringLiteral("background: rgb(255,255,0);"));
        txtBuscar->setFocus();
        // The cursor goes behind the first character, so that further typing continues the word.
        txtBuscar->setCursorPosition(int(txtBuscar->text().trimmed().size()));
        // Consumed, because the view would otherwise start its own keyboard search with the same
        // character.
        consumida = true;
    });
    paso([&] {
        if (KeyCode == 39)
            irAColumnaVisible(1);
        else if (KeyCode == 37)
            irAColumnaVisible(-1);
    });
    // The arrow keys leave this false, so the view still makes its normal move after the steps
    // above.
    return consumida;
}

// Sees the events of the inner widgets before they do. True swallows an event and false lets the
// widget handle it. Key presses are dealt with completely in the first block; focus and mouse
// events are mostly turned into events for the host.
bool KqDbGridA::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Comes before the tests per widget, so F9, F3 and Esc do not reach the host as
        // MSFlexGridKeyDown or txtEditKeyDown.
        if (teclaControl(tecla))
            return true;
        if (watched == MSFlexGrid1) {
            if (teclaGrilla(tecla))
                return true;
            // Keys that produce no text, such as the arrows, give 0 and raise no key-press event.
            int KeyAscii = tecla->text().isEmpty() ? 0 : tecla->text().at(0).unicode();
            if (KeyAscii != 0) {
                // The space bar toggles the mark before the host is told, so a host reading the
                // cell in MSFlexGridKeyPress finds the new state.
                if (pCheckList && KeyAscii == 32)
                    alternarMarca(Row());
                Q_EMIT MSFlexGridKeyPress(KeyAscii);
            }
        } else if (watched == txtEdit1) {
            int KeyCode = codigoTecla(tecla);
            int Shift = ui::shiftState(tecla->modifiers());
            Q_EMIT txtEditKeyDown(KeyCode, Shift);
            int KeyAscii = tecla->text().isEmpty() ? 0 : tecla->text().at(0).unicode();
            if (KeyAscii != 0)
                Q_EMIT txtEditKeyPress(KeyAscii);
        } else if (watched == txtBuscar && codigoTecla(tecla) == 13) {
            // Enter searches and then moves the focus to the grid, where the next letter or digit
            // typed starts a new search through teclaGrilla.
            pasoSilencioso([&] { BuscarEnGrilla(); });
            pasoSilencioso([&] { MSFlexGrid1->setFocus(); });
            return true;
        } else if (watched == CboRegistros || watched == CboRegistros->lineEdit()) {
            // Both the box and its line edit are tested, since in an editable combo box the line
            // edit receives the typing. Enter applies the typed size.
            if (codigoTecla(tecla) == 13) {
                tamanoEscrito();
                return true;
            }
            // Only digits are typed into it; Ctrl+A, Ctrl+C and the like keep their work.
            const QString t = tecla->text();
            const bool comando = tecla->modifiers()
                & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Backspace and similar keys have no printable text and pass. A plain "a" is
            // swallowed, while Ctrl+A passes because comando is true.
            if (!comando && !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
                return true;
        }
        return false;
    }
    if (tipo == QEvent::KeyRelease && watched == MSFlexGrid1) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        int KeyCode = codigoTecla(tecla);
        int Shift = ui::shiftState(tecla->modifiers());
        Q_EMIT MSFlexGridKeyUp(KeyCode, Shift);
        return false;
    }
    if (watched == MSFlexGrid1 && tipo == QEvent::FocusIn)
        Q_EMIT MsFlexGridGotFocus();
    else if (watched == MSFlexGrid1 && tipo == QEvent::FocusOut)
        Q_EMIT MsFlexGridLostFocus();
    else if (watched == MSFlexGrid1->viewport() && tipo == QEvent::MouseButtonPress) {
        auto *raton = static_cast<QMouseEvent *>(event);
        // buttons() holds all the buttons down at this moment, including the one just pressed, so
        // a second button gives a sum.
        int Button = botonRaton(raton->buttons());
        int Shift = ui::shiftState(raton->modifiers());
        // Positions are cut to whole pixels before the conversion, as the host receives twips.
        float X = float(twips::fromPixels(int(raton->position().x())));
        float Y = float(twips::fromPixels(int(raton->position().y())));
        Q_EMIT MSFlexGridMouseDown(Button, Shift, X, Y);
    } else if (watched == txtEdit1) {
        switch (tipo) {
        case QEvent::FocusIn:
            Q_EMIT txtEditGotFocus();
            break;
        case QEvent::FocusOut:
            Q_EMIT txtEditLostFocus();
            break;
        // The click is raised on release. A double click therefore gives txtEditClick,
        // txtEditDblClick and txtEditClick again, because Qt sends a release after each press.
        case QEvent::MouseButtonRelease:
            Q_EMIT txtEditClick();
            break;
        case QEvent::MouseButtonDblClick:
            Q_EMIT txtEditDblClick();
            break;
        case QEvent::MouseMove: {
            // The family raises its mouse-down event on movement over the editor.
            auto *raton = static_cast<QMouseEvent *>(event);
            // While the mouse moves with no button down this is 0, which lets a host tell plain
            // movement from a drag.
            int Button = botonRaton(raton->buttons());
            int Shift = ui::shiftState(raton->modifiers());
            float X = float(twips::fromPixels(int(raton->position().x())));
            float Y = float(twips::fromPixels(int(raton->position().y())));
            Q_EMIT txtEditMouseDown(Button, Shift, X, Y);
            break;
        }
        default:
            break;
        }
    } else if (watched == txtBuscar) {
        if (tipo == QEvent::FocusIn) {
            // Only the untouched hint is cleared; text the person typed earlier stays for another
            // search.
            if (txtBuscar->text() == Pista)
                txtBuscar->clear();
            txtBuscar->setStyleSheet(QStringLiteral("background: rgb(255,255,0); color: black;"));
        } else if (tipo == QEvent::FocusOut) {
            // Leaving the box restores the colour but not the hint, which comes back when
            // CargarCombo runs.
            txtBuscar->setStyleSheet(QStringLiteral("background: white;"));
        }
    }
    return QWidget::eventFilter(watched, event);
}
