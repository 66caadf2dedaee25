#pragma once

#include <QString>

// The family utility library's spreadsheet-export object.
class VornPlanilla
{
public:
    // Every row and column of the statement's result in a new workbook under the title, shown
    // to the user. The statement runs on the main connection, which is the one `Conexion`
    // names in this program.
    void ExportaPlanilla(const QString &Sentencia, const QString &Conexion,
                         const QString &Titulo);
};

// The shared instance of the whole run, created on first use.
VornPlanilla &gPlanilla();
