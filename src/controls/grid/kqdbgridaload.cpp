// Loading and paging: from the host's LoadKqDBGrid to the first page, the page buttons, the
// page box and the page-size box.
#include "controls/grid/kqdbgrida.h"

#include "controls/grid/fieldlists.h"
#include "controls/grid/griddb.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/gridtext.h"
#include "controls/grid/pagingsql.h"
#include "controls/grid/silentstep.h"
#include "errors/steps.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

Steps pasos()
{
    return Steps(std::nullopt, Steps::RetryIgnore);
}

void dejarCorrer()
{
    QCoreApplication::processEvents();
}

// A row count as a sentence names it: "1.000.000 de registros", "65.535 registros".
QString registros(qint64 filas)
{
    return text::regional().formatNumber(double(filas), 0, true)
        + (filas % 1000000 == 0 ? QStringLiteral(" de registros") : QStringLiteral(" registros"));
}

} // namespace

void KqDbGridA::LoadKqDBGrid()
{
    if (pagingsql::sinPaginacion(m_query.base)) {
        m_Columnas = false;
        m_OcultarOrdenar = true;
    }
    leerAlias();
    setEnabled(true);
    cmdColumnas->setVisible(m_Columnas);
    for (QWidget *w : std::initializer_list<QWidget *>{ImgOrdenN, ImgOrdenAsc, ImgOrdenDesc,
                                                       Toolbar2})
        w->setVisible(!m_OcultarOrdenar);
    m_query.base += u' ';
    TablaBase = gridtext::palabraTras(m_query.base, QStringLiteral(" FROM "));
    CantidadRegistros = 0;
    m_query.page = 1;
    m_UltimaPagina = 0;
    m_query.searches.clear();
    ColumnaOrden = 0;
    m_query.dateColumns.clear();
    CargarCampos();
    CancelarCarga = false;
    if (!cmdColumnas->isHidden())
        LeerCampos();
    ConfigurarFlexGridModern();
    CargarPaginas();
}

void KqDbGridA::leerAlias()
{
    Steps s = pasos();
    s.run([&] { m_query.aliases = LeerAlias(m_query.base); });
}

void KqDbGridA::CargarCampos()
{
    Steps s = pasos();
    ado::Recordset rs;
    QList<fieldlists::Campo> campos;
    s.run([&] {
        CargarCombo();
        CamposCorchetes.clear();
        CboFiltroCampo->clear();
        CboFiltroCampo->addItem(QStringLiteral("Todos"));
    });
    s.run([&] {
        griddb::abrir(baseDatos(), pagingsql::consultaCampos(m_query.base, m_query.chosenFields),
                      rs);
    });
    s.run([&] {
        campos.clear();
        for (int i = 0; i < rs.fieldCount(); ++i)
            campos.append({rs.field(i).name(), rs.field(i).type()});
    });
    s.run([&] {
        const bool sinSeleccion = gridtext::vacio(m_query.chosenFields);
        const fieldlists::Listas l = sinSeleccion
            ? fieldlists::sinSeleccion(campos, m_query.key, m_FormatDate)
            : fieldlists::conSeleccion(campos, m_query.key, m_FormatDate, CamposSelLista);
        m_query.fields = l.Campos;
        CamposCorchetes = l.CamposCorchetes;
        if (sinSeleccion)
            m_query.dateColumns = l.ColumnasFecha;
        CboFiltroCampo->addItems(l.filtro);
    });
    s.run([&] { griddb::cerrar(baseDatos(), rs); });
}

// An empty result: the field names as headers over one empty row.
void KqDbGridA::encabezadosSinFilas(ado::Recordset &rs)
{
    m_model->setCols(qMax(2, rs.fieldCount() + 1));
    for (int i = 0; i < rs.fieldCount(); ++i)
        m_model->setTextMatrix(0, i + 1, rs.field(i).name());
    m_model->setRows(2);
    for (int c = 0; c < m_model->Cols(); ++c)
        m_model->setTextMatrix(1, c, QString());
}

void KqDbGridA::CargarPaginas()
{
    Steps s = pasos();
    s.run([&] {
        Pbar->setRange(0, 100);
        dejarCorrer();
        Pbar->setValue(30);
        CmdCancel->show();
    });
    if (s.left() || CancelarCarga)
        return;
    if (CantidadRegistros == 0) {
        // The rows are counted by the server; a procedure call is counted by its rows. A count
        // the database object could not get past is this step's failure, reported in the
        // database's words as the fill reports its own; Retry counts again.
        const auto contar = [&] {
            const gridquery::Statements consulta =
                gridquery::statements(m_query, griddb::esOracle(baseDatos()));
            setCursor(Qt::WaitCursor);
            dejarCorrer();
            ado::Recordset rs;
            const ado::Error fallo = griddb::abrir(
                baseDatos(), consulta.count.isEmpty() ? consulta.rows : consulta.count, rs);
            if (fallo.number == 0) {
                CantidadRegistros = consulta.count.isEmpty() ? rs.recordCount()
                                                             : rs.field(0).value().toLongLong();
            }
            griddb::cerrar(baseDatos(), rs);
            dejarCorrer();
            unsetCursor();
            if (fallo.number != 0)
                throw ado::Exception(fallo);
        };
        // Searches that find nothing are dropped and the whole list is counted: it comes back
        // in the order chosen, its headers and key written by the page fill that follows, from
        // the page query. A count that failed is no empty result.
        if (s.run(contar) && CantidadRegistros == 0 && !m_query.searches.isEmpty()) {
            m_query.searches.clear();
            s.run(contar);
        }
        unsetCursor();
        if (s.left())
            return;
    }
    qint64 paginas = 0;
    s.run([&] {
        Pbar->setValue(70);
        cboPagSelect->blockSignals(true);
        cboPagSelect->clear();
        cboPagSelect->blockSignals(false);
    });
    s.run([&] {
        // Rows counted again beyond what the size in force can page take the smallest size
        // that can.
        if (!tamanoAdmitido(m_query.pageSize))
            m_query.pageSize = pagingsql::tamanoMinimo(CantidadRegistros);
        paginas = CantidadRegistros > 0 ? pagingsql::paginas(CantidadRegistros, m_query.pageSize)
                                        : 0;
        QStringList numeros;
        numeros.reserve(paginas);
        for (qint64 p = 1; p <= paginas; ++p)
            numeros.append(QString::number(p));
        // Filling the box selects nothing; the page is chosen below.
        cboPagSelect->blockSignals(true);
        cboPagSelect->addItems(numeros);
        cboPagSelect->setCurrentIndex(-1);
        cboPagSelect->blockSignals(false);
        dejarCorrer();
    });
    s.run([&] {
        Pbar->setValue(90);
        if (m_query.page > paginas)
            m_query.page = int(paginas);
        m_UltimaPagina = int(paginas);
    });
    s.run([&] {
        if (cboPagSelect->count() == 0) {
            cboPagSelect->blockSignals(true);
            cboPagSelect->addItem(QStringLiteral("1"));
            cboPagSelect->setCurrentIndex(-1);
            cboPagSelect->blockSignals(false);
        }
        dejarCorrer();
        Pbar->setValue(100);
    });
    s.run([&] {
        MostrarPagina();
        dejarCorrer();
        CmdCancel->hide();
    });
}

void KqDbGridA::escribirEtiquetaPagina()
{
    lblPaginas->setText(QStringLiteral("        Página        ") + QString::number(m_query.page)
                        + QStringLiteral(" de ") + QString::number(m_UltimaPagina));
}

// The page box shows the query's page; a page is loaded when what the box shows changes.
void KqDbGridA::MostrarPagina()
{
    if (m_query.page == 0)
        m_query.page = 1;
    if (m_UltimaPagina == 0)
        m_UltimaPagina = 1;
    escribirEtiquetaPagina();
    if (mostrarEnCaja(m_query.page - 1) && !SinRecarga)
        CargarGrid();
}

// The box shows entry `entrada` (page entrada + 1) without taking it for the user's choice;
// true when it showed another one before.
bool KqDbGridA::mostrarEnCaja(int entrada)
{
    if (entrada < 0 || entrada >= cboPagSelect->count() || entrada == cboPagSelect->currentIndex())
        return false;
    const QSignalBlocker sinEleccion(cboPagSelect);
    cboPagSelect->setCurrentIndex(entrada);
    return true;
}

// The user chose an entry of the page box.
void KqDbGridA::paginaElegida(int entrada)
{
    if (entrada < 0)
        return;
    m_query.page = entrada + 1;
    MostrarPagina();
    if (!SinRecarga)
        CargarGrid();
}

void KqDbGridA::cmdPrimero()
{
    if (m_query.page >= 2) {
        m_query.page = 1;
        MostrarPagina();
    }
}

void KqDbGridA::cmdAnterior()
{
    if (m_query.page >= 2) {
        --m_query.page;
        MostrarPagina();
    }
}

void KqDbGridA::cmdSiguiente()
{
    if (m_query.page < m_UltimaPagina) {
        ++m_query.page;
        MostrarPagina();
    }
}

void KqDbGridA::cmdUltimo()
{
    if (m_query.page < m_UltimaPagina) {
        m_query.page = m_UltimaPagina;
        MostrarPagina();
    }
}

void KqDbGridA::CargarPagina(int Cual)
{
    if (Cual > m_UltimaPagina)
        return;
    m_query.page = Cual;
    MostrarPagina();
}

bool KqDbGridA::tamanoAdmitido(qint64 tamano)
{
    if (CantidadRegistros <= 0
        || pagingsql::paginas(CantidadRegistros, tamano) <= pagingsql::MaxPaginas)
        return true;
    mostrarTamano();
    ui::msgBox(QStringLiteral("Con ") + registros(CantidadRegistros)
                   + QStringLiteral(" el tamaño mínimo de página es ")
                   + QString::number(pagingsql::tamanoMinimo(CantidadRegistros)) + u'.',
               ui::Information, QStringLiteral("Aviso al Usuario"));
    return false;
}

void KqDbGridA::mostrarTamano()
{
    const QString texto = QString::number(m_query.pageSize);
    const QSignalBlocker sinEleccion(CboRegistros);
    CboRegistros->setCurrentIndex(CboRegistros->findText(texto));
    CboRegistros->setEditText(texto);
}

void KqDbGridA::tamanoElegido(int entrada)
{
    const int tamano = CboRegistros->itemText(entrada).toInt();
    // A size refused leaves the list, and the box, as they were.
    if (!tamanoAdmitido(tamano))
        return;
    m_query.pageSize = tamano;
    CancelarCarga = false;
    CargarPaginas();
}

void KqDbGridA::tamanoEscrito()
{
    const int numero = CboRegistros->currentText().toInt();
    int tamano = numero;
    if (numero < 1) {
        ui::msgBox(QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 "
                                  "por página."),
                   ui::Information, QStringLiteral("Aviso al Usuario"));
        tamano = 1;
    } else if (numero > 2000) {
        ui::msgBox(QStringLiteral("El tamaño de la página en registros no puede superar los 2000 "
                                  "por página."),
                   ui::Information, QStringLiteral("Aviso al Usuario"));
        tamano = 2000;
    }
    if (!tamanoAdmitido(tamano))
        return;
    m_query.pageSize = tamano;
    CancelarCarga = false;
    CargarPaginas();
    MSFlexGrid1->setFocus();
}

void KqDbGridA::SincronizarControles()
{
    const auto paso = pasoSilencioso;
    paso([&] {
        if (CboRegistros->currentText().isEmpty() && m_query.pageSize == 0) {
            SinRecarga = true;
            CboRegistros->setCurrentIndex(0);
            tamanoElegido(0);
            SinRecarga = false;
        } else {
            mostrarTamano();
        }
    });
    paso([&] {
        if (!cboPagSelect->currentText().isEmpty())
            return;
        const int entrada = m_query.page > m_UltimaPagina ? m_UltimaPagina - 1
                                                          : m_query.page - 1;
        if (mostrarEnCaja(entrada))
            paginaElegida(entrada);
    });
    paso([&] {
        if (CboFiltroCampo->currentText().isEmpty())
            CboFiltroCampo->setCurrentIndex(0);
    });
    paso([&] {
        if (ColumnaOrden < 0 || ColumnaOrden >= m_model->Cols())
            return;
        moverCelda(0, ColumnaOrden);
        if (m_OrdenSent == 1)
            m_model->setCellBackColor(0, ColumnaOrden, QColor(217, 246, 210));
        else if (m_OrdenSent == 2)
            m_model->setCellBackColor(0, ColumnaOrden, QColor(238, 214, 238));
    });
    paso([&] {
        for (int c = 0; c < m_model->Cols(); ++c) {
            if (ColWidth(c) == 0)
                setColWidth(c, anchoTexto(QString(m_model->TextMatrix(0, c).size() * 2,
                                                  u'X')));
        }
    });
}
