#include "controls/grid/vornplanilla.h"

#include "controls/grid/exportarconsulta.h"

void VornPlanilla::ExportaPlanilla(const QString &Sentencia, const QString &Conexion,
                                   const QString &Titulo)
{
    Q_UNUSED(Conexion);
    ExportarExcelPorRS(Sentencia, false, Titulo, QString(), QString(), nullptr, false,
                       QString());
}

VornPlanilla &gPlanilla()
{
    static VornPlanilla instance;
    return instance;
}
