// Ordering: the sort buttons, the header click and the order clause.
#include "controls/grid/kqdbgrida.h"

#include "controls/grid/fieldlists.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/ordersql.h"
#include "controls/grid/silentstep.h"

#include <QLabel>

void KqDbGridA::ImgOrdenAsc_Click()
{
    m_OrdenSent = 1;
    CargarGrid();
}

void KqDbGridA::ImgOrdenDesc_Click()
{
    m_OrdenSent = 2;
    CargarGrid();
}

void KqDbGridA::ArmarOrderBy()
{
    const auto paso = pasoSilencioso;
    paso([&] { ColumnaOrden = Col(); });
    paso([&] {
        Ordenamiento o;
        o.OrdenSent = m_OrdenSent;
        o.Order = m_Order;
        o.sql = m_query.base;
        const bool columnaDatos = ColumnaOrden >= 1 && ColumnaOrden < m_model->Cols();
        if ((m_OrdenSent == 1 || m_OrdenSent == 2) && columnaDatos)
            o.campo = EquiCampo(fieldlists::campoDeTitulo(
                                    m_model->TextMatrix(0, ColumnaOrden),
                                    m_query.dateColumns.contains(ColumnaOrden - 1)),
                                false);
        m_query.order = ::ArmarOrderBy(o, m_query.order);
    });
    paso([&] { panelEstado->setText(QStringLiteral(" Orden: ") + m_query.order); });
}
