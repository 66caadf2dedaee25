#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What a caller sets on a lookup window (list or tree) before its load, and what the window
// hands back. Both windows take the pair as public members under the names the callers use.
namespace lookup {

struct PedidoConsulta
{
    QString sql;
    // The column whose value Aceptar returns.
    QString CampoDevuelto;
    QStringList CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    bool UsaCantidades = false;
};

struct RespuestaConsulta
{
    QString ValorDevuelto;
    QStringList Valores;
    QVariantList Cantidades;
    // Set by Cancelar: the user chose nothing (Valores is then empty).
    bool Cancelado = false;
};

} // namespace lookup
