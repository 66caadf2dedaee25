// Query-definition files (lookup/): the 1202-byte `MascaraConsulta` record is byte-exact
// Windows-1252 with blank padding; the width file is replaced atomically.

#pragma once

#include <QByteArray>
#include <QString>

// One query definition of CONSULTAS.XQJ, a fixed-length record shared with the family's other
// programs: Windows-1252 texts padded with blanks, closed by CR LF.
struct MascaraConsulta
{
    static constexpr int AnchoTitulo = 100;
    static constexpr int AnchoVista = 100;
    static constexpr int AnchoColumnas = 500;
    static constexpr int AnchoFiltro = 500;
    static constexpr int Largo = AnchoTitulo + AnchoVista + AnchoColumnas + AnchoFiltro + 2;

    QString TituloConsulta;
    QString VistaConsulta;
    QString ColumnasConsulta;
    QString FiltroConsulta;
    QString FinRegistro = QStringLiteral("\r\n");

    // The record's bytes: each text cut or padded with blanks to its width.
    QByteArray toBytes() const;
    // The fields as stored, padding included; a short buffer reads as NUL-filled.
    static MascaraConsulta fromBytes(const QByteArray &bytes);

    // What a lookup takes from the record.
    QString tabla() const;     // VistaConsulta cleaned
    QString columnas() const;  // the column list joined by commas, "*" when it names none
    QString filtro() const;    // FiltroConsulta cleaned
};

// The shared module's buffer: the last definition its lookup routines read.
extern MascaraConsulta gRegConsulta;
