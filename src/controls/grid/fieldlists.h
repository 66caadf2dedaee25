#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The select lists the grid builds from the fields of its query.
namespace fieldlists {

struct Campo
{
    QString nombre;
    int tipo = 0;     // ADO type number
};

// Long texts and long binary values are not shown.
bool usable(int tipo);
bool esFecha(int tipo);
// "PrimaryKey", or "ID" when it is empty.
QString clave(const QString &PrimaryKey);

struct Listas
{
    QString Campos;
    QString CamposCorchetes;
    QSet<int> ColumnasFecha;    // date field indexes; only without a chosen layout
    QStringList filtro;         // entries of the field box after "Todos"
};

// Without a chosen layout: every usable field, date fields converted to text and aliased
// with a trailing "_".
Listas sinSeleccion(const QList<Campo> &campos, const QString &PrimaryKey, int FormatDate);
// With a chosen layout: date fields keep their name; the field box follows CamposSelLista.
Listas conSeleccion(const QList<Campo> &campos, const QString &PrimaryKey, int FormatDate,
                    const QString &CamposSelLista);

// The field behind a grid column's title, in square brackets: without a chosen layout a date
// column shows its text under the alias "name_", which a condition or an order cannot name.
QString campoDeTitulo(const QString &titulo, bool fecha);

struct Seleccion
{
    QString CamposSel;
    QString CamposSelLista;
};
// The chosen columns from the fields their query returned. With `todos` (nothing was ticked,
// the query read "*") every field stays and the key is added only when it is missing;
// otherwise the last field is the key and is written once, at the end.
Seleccion seleccion(const QList<Campo> &campos, const QString &PrimaryKey, int FormatDate,
                    bool todos);

} // namespace fieldlists
