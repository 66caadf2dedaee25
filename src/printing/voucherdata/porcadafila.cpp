#include "printing/voucherdata/porcadafila.h"

#include "platform/ado/recordset.h"

void porCadaFila(ado::Recordset &rs, const PasoDeFila &paso,
                 const std::function<void(ado::Recordset &)> &fila)
{
    if (rs.state() != ado::adStateOpen)
        return;
    for (;;) {
        bool fin = true;
        if (!paso([&] { fin = rs.eof(); }) || fin)
            return;
        paso([&] { fila(rs); });
        if (!paso([&] { rs.moveNext(); }))
            return;
    }
}
