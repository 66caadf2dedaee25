// The page fill: the page query, the rows, ordinals, column widths and totals.
#include "controls/grid/kqdbgrida.h"

#include "base/vornutil.h"
#include "controls/grid/griddb.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/gridquery.h"
#include "controls/grid/gridtext.h"
#include "controls/grid/pagingsql.h"
#include "controls/grid/silentstep.h"
#include "errors/steps.h"
#include "platform/ado/recordset.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "utilities/textutils.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTableView>

#include <cmath>

namespace {

constexpr int AnchoInicial = 975;   // twips

QColor colorOle(qint32 ole)
{
    return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
}

// An amount as the language writes a currency value: regional, no grouping, no trailing zeros.
QString textoImporte(text::Currency valor)
{
    QString texto = text::regional().formatNumber(valor, 4, false);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(text::regional().decimalSeparator()))
        texto.chop(1);
    return texto;
}

// A per-page total: two decimals, grouped, right-aligned in 15 characters; never cut.
QString importePagina(const QString &texto)
{
    return FmtMoneda(texto, 2, true, 0).rightJustified(15, u' ');
}

} // namespace

void KqDbGridA::CargarGrid()
{
    const QScopedValueRollback<bool> propia(m_celdaPropia, true);
    QString consulta;
    Steps s(std::nullopt, Steps::RetryIgnore);
    s.run([&] {
        MSFlexGrid1->setUpdatesEnabled(false);
        Pbar->setRange(0, 100);
        Pbar->setValue(10);
    });
    s.run([&] {
        ArmarOrderBy();
        Pbar->setValue(20);
    });
    s.run([&] {
        // A query paged by no key is paged by "ID", which the property then reads back.
        if (!pagingsql::sinPaginacion(m_query.base) && m_query.key.isEmpty())
            m_query.key = QStringLiteral("ID");
        consulta = gridquery::statements(m_query, griddb::esOracle(baseDatos())).page;
        Pbar->setValue(40);
    });
    if (s.left()) {
        MSFlexGrid1->setUpdatesEnabled(true);
        return;
    }

    // From here on a failing step is passed over, unless the page query itself failed: later
    // failures then go to the error handler.
    bool falloApertura = false;
    Steps reportados(std::nullopt, Steps::RetryIgnore);
    const auto paso = [&](const std::function<void()> &f) {
        if (falloApertura)
            reportados.run(f);
        else
            pasoSilencioso(f);
    };
    ado::Recordset rs;
    ado::Error fallo;
    paso([&] { Pbar->setValue(50); });
    paso([&] {
        fallo = griddb::abrir(baseDatos(), consulta, rs);
        Pbar->setValue(60);
    });
    paso([&] {
        if (fallo.number == 0)
            return;
        falloApertura = true;
        // An unknown column in the page query: the base query as it stands, once.
        if (fallo.nativeError == 207)
            griddb::abrir(baseDatos(), m_query.base, rs);
    });
    paso([&] {
        if (rs.bof() && rs.eof()) {
            m_query.searches.clear();
            CantidadRegistros = 0;
            encabezadosSinFilas(rs);
        } else {
            m_model->bind(rs);
            for (int c = 0; c < m_model->Cols(); ++c)
                setColWidth(c, AnchoInicial);
        }
        griddb::cerrar(baseDatos(), rs);
        Pbar->setValue(70);
    });
    paso([&] {
        if (!m_AnchoColFijo)
            AjustarColumnas();
        Pbar->setValue(80);
    });
    paso([&] {
        SincronizarControles();
        Pbar->setValue(90);
    });
    paso([&] {
        AsignarOrdinal();
        Pbar->setValue(100);
    });
    paso([&] {
        CancelarCarga = false;
        int pagina = m_query.page;
        Q_EMIT CambioPagina(pagina);
        Pbar->setValue(0);
    });
    MSFlexGrid1->setUpdatesEnabled(true);
}

void KqDbGridA::AsignarOrdinal()
{
    VornUtil util;
    const QStringList nombres = pCamposTotalizar.split(u',');
    const bool totales = !gridtext::vacio(pCamposTotalizar) || nombres.size() > 1;
    // Names that match no column take no part.
    QList<int> columnas;
    QList<text::Currency> sumas;
    pasoSilencioso([&] {
        if (!totales)
            return;
        for (const QString &nombre : nombres) {
            int columna = 0;
            for (int c = 1; c < m_model->Cols(); ++c) {
                if (util.TextoDeCampo(m_model->TextMatrix(0, c))
                        .compare(util.TextoDeCampo(nombre), Qt::CaseInsensitive) == 0)
                    columna = c;
            }
            if (columna > 0) {
                columnas.append(columna);
                sumas.append(text::Currency());
            }
        }
    });
    const int filasDatos = m_model->Rows() - 1;
    const qint64 base = qint64(m_query.page - 1) * m_query.pageSize;
    const QColor boton = palette().button().color();
    m_model->blockSignals(true);
    for (int r = 1; r < m_model->Rows(); ++r) {
        for (int i = 0; i < columnas.size(); ++i) {
            pasoSilencioso([&] {
                const QString texto = importePagina(m_model->TextMatrix(r, columnas[i]));
                m_model->setTextMatrix(r, columnas[i], texto);
                sumas[i] += util.TextoAImporte(texto);
            });
        }
        pasoSilencioso([&] { m_model->setTextMatrix(r, 0, QString::number(r + base)); });
        if (pColorIntercalado && r % 2 == 0) {
            for (int c = 1; c < m_model->Cols(); ++c)
                pasoSilencioso([&] { m_model->setCellBackColor(r, c, boton); });
        }
    }
    m_model->blockSignals(false);
    m_model->refresh();
    pasoSilencioso([&] {
        if (!totales)
            return;
        m_model->addRow();
        const int fila = m_model->Rows() - 1;
        moverCelda(fila, Col());
        for (int i = 0; i < columnas.size(); ++i) {
            m_model->setTextMatrix(fila, columnas[i], importePagina(textoImporte(sumas[i])));
            m_model->setCellBackColor(fila, columnas[i], QColor(255, 255, 0));
        }
    });
    pasoSilencioso([&] {
        if (gTotalFinal)
            TotalizadorFinal();
    });
    pasoSilencioso([&] {
        const QString siguiente = QString::number(filasDatos + 1 + base);
        setColWidth(0, anchoTexto(QString(siguiente.size() + 1, u'X')));
    });
    pasoSilencioso([&] {
        if (Row() == 0)
            moverCelda(1, Col());
    });
    pasoSilencioso([&] {
        if (!pCheckList || m_model->Rows() <= 1)
            return;
        setColWidth(0, 400);
        MSFlexGrid1->verticalHeader()->setMinimumSectionSize(twips::toPixels(400));
        MSFlexGrid1->verticalHeader()->setDefaultSectionSize(twips::toPixels(400));
        QFont simbolos(QStringLiteral("Wingdings"), 12);
        for (int r = 0; r < m_model->Rows(); ++r) {
            m_model->setCellFont(r, 0, simbolos);
            m_model->setTextMatrix(r, 0, QStringLiteral("q"));
        }
        moverCelda(1, Col());
    });
    pasoSilencioso([&] {
        MSFlexGrid1->setFocus();
        LblTotalReg->setText(QStringLiteral("Total Reg: ") + QString::number(m_model->Rows() - 1));
    });
}

void KqDbGridA::AjustarColumnas()
{
    for (int c = 1; c < m_model->Cols(); ++c) {
        pasoSilencioso([&] {
            const bool id = m_model->TextMatrix(0, c).trimmed().toUpper() == u"ID";
            const qsizetype largo = m_model->LongestText(c);
            if (id) {
                setColWidth(c, 0);
                return;
            }
            const int medido = anchoTexto(QString(largo, u'X'));
            setColWidth(c, largo > 19 ? medido - 600 : medido + 500);
        });
    }
    AjustarGrid();
}

void KqDbGridA::AjustarGrid()
{
    pasoSilencioso([&] {
        qint64 total = 0;
        for (int c = 0; c < m_model->Cols(); ++c) {
            if (ColWidth(c) >= 1)
                total += ColWidth(c);
        }
        const qint64 ancho = twips::fromPixels(MSFlexGrid1->viewport()->width());
        if (ancho <= total || total <= 0)
            return;
        const double P = 100.0 - double(total) * 100.0 / double(ancho);
        for (int c = 0; c < m_model->Cols(); ++c) {
            const int w = ColWidth(c);
            if (w >= 1)
                setColWidth(c, int(std::lround(w + w * P / 100.0)));
        }
    });
}

void KqDbGridA::TotalizadorFinal()
{
    VornUtil util;
    Steps s(std::nullopt, Steps::RetryIgnore);
    QStringList nombres;
    QList<text::Currency> valores;
    int destino = 0;
    int fila = 0;
    s.run([&] {
        if (!gCamposSum.isEmpty())
            nombres = gCamposSum.split(u',');
        else if (!pCamposTotalizar.isEmpty())
            nombres = pCamposTotalizar.split(u',');
        else
            nombres = {QStringLiteral("Importe")};
    });
    s.run([&] {
        const int ultima = m_model->Rows() - 1;
        for (int c = 0; c < m_model->Cols(); ++c) {
            for (const QString &nombre : nombres) {
                if (nombre.compare(m_model->TextMatrix(0, c), Qt::CaseInsensitive) == 0)
                    valores.append(util.TextoAImporte(m_model->TextMatrix(ultima, c)));
            }
        }
    });
    s.run([&] {
        if (gColorTot == 0)
            gColorTot = 0xFFFF00;
        if (gOperacion.isEmpty())
            gOperacion = QStringLiteral("+");
        if (gColumnaTotalF.isEmpty())
            gColumnaTotalF = m_model->TextMatrix(0, 2);
    });
    s.run([&] { destino = IndexColGrid(gColumnaTotalF); });
    s.run([&] {
        m_model->addRow();
        fila = m_model->Rows() - 1;
        moverCelda(fila, destino);
        m_model->setCellBackColor(fila, destino, colorOle(gColorTot));
    });
    s.run([&] {
        // No matching column: the total cell stays empty.
        for (const text::Currency valor : valores) {
            const QString celda = m_model->TextMatrix(fila, destino);
            if (celda.isEmpty()) {
                m_model->setTextMatrix(fila, destino, textoImporte(valor));
                continue;
            }
            const text::Currency actual = util.TextoAImporte(celda);
            const QString op = gOperacion;
            if (op == u"+")
                m_model->setTextMatrix(fila, destino, textoImporte(actual + valor));
            else if (op == u"*")
                m_model->setTextMatrix(fila, destino, textoImporte(actual * valor));
            else if (op == u"-")
                m_model->setTextMatrix(fila, destino, textoImporte(actual - valor));
            else if (op == u"/")
                m_model->setTextMatrix(fila, destino,
                                       text::regional().formatNumber(
                                           actual.toDouble() / valor.toDouble(), 4, false));
        }
    });
    s.run([&] {
        const QString celda = m_model->TextMatrix(fila, destino);
        if (!celda.isEmpty())
            m_model->setTextMatrix(fila, destino, FmtMoneda(celda, -1, false, 0));
    });
    s.run([&] {
        if (gLeyendaTot.isEmpty())
            gLeyendaTot = QStringLiteral("Saldo");
        const int leyenda = destino <= 1 ? destino + 1 : destino - 1;
        m_model->setTextMatrix(fila, leyenda, gLeyendaTot);
        m_model->setCellBackColor(fila, leyenda, colorOle(gColorTot));
    });
    s.run([&] {
        if (!gPintarFila)
            return;
        for (int c = 0; c < m_model->Cols(); ++c)
            m_model->setCellBackColor(fila, c, colorOle(gColorTot));
    });
}
