#pragma once

#include <QString>
#include <QtGlobal>

// The row limit of the LIKE lookups, set again by every call.
extern qint32 gTopConsArt;

// The column list of a table's query definition as SQL ("*" when there is none) and its first
// column, the one the typed text is searched in.
void CamposConsulta(const QString &Tabla, QString &Campos, QString &PrimerCampo);

// The lookup by typed text: lists the rows of `Tabla` whose search column holds `Texto` and
// leaves the chosen row's key in `Resultado` (and in gClsCons().ValorDevuelto).
void SubConsultaLike(QString &Tabla, QString &Texto, QString &Resultado, int Reservado,
                     bool PorCodigo, QString &Filtro, QString &ValorAux1, QString &ValorAux2,
                     QString &ValorAux3);
