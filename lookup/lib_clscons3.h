#pragma once

#include <QString>

// The lookup service: turns a table, view or statement into a pick-from-a-list dialog and keeps
// the chosen row's values. One shared instance, gClsCons().
class Lib_ClsCons3
{
public:
    // Connection text handed to the list dialog.
    QString gConnString;
    // Full path of CONSULTAS.XQJ.
    QString gRutaMascaraConsultas;
    // Lookups take their columns and filters from CONSULTAS.XQJ.
    bool gUsarMascarasConsultas = false;

    // Appends the default definitions to the file at gRutaMascaraConsultas. Throws
    // ado::Exception when the file cannot be written; the caller reports it.
    void CreaMascarasDefault();
};
