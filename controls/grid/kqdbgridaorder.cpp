// Ordering: the sort buttons, the header click and the order clause.
#include "controls/grid/kqdbgrida.h"

#include "controls/grid/fieldlists.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/searchsql.h"
#include "controls/grid/silentstep.h"
#include "controls/grid/ordersql.h"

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
        o.sql = m_sql;
        if (m_OrdenSent == 1 || m_OrdenSent == 2)
            o.campo = EquiCampo(fieldlists::campoDeTitulo(
                                    m_model->TextMatrix(0, ColumnaOrden),
                                    searchsql::esColumnaFecha(ColumnasFecha, ColumnaOrden - 1)),
                                false);
        m_OrderBy = ::ArmarOrderBy(o, m_OrderBy);
    });
    paso([&] { panelEstado->setText(QStringLiteral(" Orden: ") + m_OrderBy); });
}
