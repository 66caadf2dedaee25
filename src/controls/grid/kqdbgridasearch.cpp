// The filter bar: searching the page on screen or adding a condition for all pages.
#include "controls/grid/kqdbgrida.h"

#include "base/blanks.h"
#include "controls/grid/fieldlists.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/searchsql.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace {

const QString Pista = QStringLiteral("Ingrese el texto a buscar...");
const QColor Coincidencia(192, 232, 232);

} // namespace

void KqDbGridA::BuscarEnGrilla()
{
    QString texto = trimBlanks(txtBuscar->text());
    if (txtBuscar->text() == Pista)
        texto.clear();
    if (texto.isEmpty()) {
        texto = ui::dialogs().inputBox(
            QStringLiteral("Campo seleccionado: ") + CboFiltroCampo->currentText()
                + QStringLiteral("\r\nIngrese el texto que desea buscar para el campo "
                                 "seleccionado: "),
            QString(), QString());
    }
    const bool todos = CboFiltroCampo->currentText().compare(QLatin1String("Todos"),
                                                             Qt::CaseInsensitive) == 0;
    if (m_query.scope == 1) {
        if (todos) {
            for (int c = 1; c < m_model->Cols(); ++c)
                pintarCoincidencias(c, texto);
        } else {
            // Only the first column with that header is searched.
            for (int col = 1; col < m_model->Cols(); ++col) {
                if (m_model->TextMatrix(0, col).compare(CboFiltroCampo->currentText(),
                                                        Qt::CaseInsensitive) == 0) {
                    pintarCoincidencias(col, texto);
                    break;
                }
            }
        }
    } else {
        if (!trimBlanks(texto).isEmpty()) {
            GridSearch busqueda{texto, {}, todos};
            if (!todos) {
                const int indice = CboFiltroCampo->currentIndex() - 1;
                const QString expresion = EquiCampo(u'[' + CboFiltroCampo->currentText() + u']',
                                                    false);
                const bool fecha = m_query.dateColumns.contains(indice);
                if (fecha && !searchsql::esFecha(texto)) {
                    ui::msgBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."),
                               ui::Information, QStringLiteral("Aviso al Usuario"));
                    return;
                }
                busqueda.columns = {{expresion, fecha}};
            } else {
                QList<searchsql::Columna> columnas;
                for (int c = 1; c < m_model->Cols(); ++c) {
                    const bool fecha = m_query.dateColumns.contains(c - 1);
                    columnas.append(
                        {EquiCampo(fieldlists::campoDeTitulo(m_model->TextMatrix(0, c), fecha),
                                   false),
                         fecha});
                }
                busqueda.columns = searchsql::participan(columnas, texto);
            }
            m_query.searches.append(busqueda);
        }
        CantidadRegistros = 0;
        CancelarCarga = false;
        CargarPaginas();
    }
    txtBuscar->setText(Pista);
    txtBuscar->setStyleSheet(QString());
}

void KqDbGridA::pintarCoincidencias(int columna, const QString &texto)
{
    for (int r = 1; r < m_model->Rows(); ++r) {
        if (m_model->TextMatrix(r, columna).contains(texto, Qt::CaseInsensitive)) {
            moverCelda(r, columna);
            m_model->setCellBackColor(r, columna, Coincidencia);
        }
    }
}
