#include "controls/grid/fieldlists.h"

#include "controls/grid/gridtext.h"
#include "platform/ado/types.h"

namespace fieldlists {

namespace {

QString corchetes(const QString &nombre)
{
    return u'[' + nombre + u']';
}

void agregar(QString &lista, const QString &separador, const QString &item)
{
    lista += (lista.isEmpty() ? QString() : separador) + item;
}

QString convertir(const QString &nombre, int FormatDate, const QString &alias,
                  const QString &as)
{
    return QStringLiteral("CONVERT(NVARCHAR,[") + nombre + QStringLiteral("],")
        + QString::number(FormatDate) + u')' + as + u'[' + alias + u']';
}

} // namespace

bool usable(int tipo)
{
    return tipo != ado::adLongVarWChar && tipo != ado::adLongVarBinary;
}

bool esFecha(int tipo)
{
    return tipo == ado::adDBTimeStamp;
}

QString clave(const QString &PrimaryKey)
{
    return PrimaryKey.isEmpty() ? QStringLiteral("ID") : PrimaryKey;
}

Listas sinSeleccion(const QList<Campo> &campos, const QString &PrimaryKey, int FormatDate)
{
    Listas l;
    int indice = 0;
    for (const Campo &c : campos) {
        if (!usable(c.tipo))
            continue;
        l.filtro.append(c.nombre);
        if (esFecha(c.tipo)) {
            l.ColumnasFecha.insert(indice);
            agregar(l.CamposCorchetes, QStringLiteral(","), corchetes(c.nombre));
            l.Campos += (l.Campos.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", "))
                + convertir(c.nombre, FormatDate, c.nombre + u'_', QStringLiteral(" AS "));
        } else {
            agregar(l.CamposCorchetes, QStringLiteral(", "), corchetes(c.nombre));
            agregar(l.Campos, QStringLiteral(", "), corchetes(c.nombre));
        }
        ++indice;
    }
    if (!gridtext::contiene(l.CamposCorchetes, QStringLiteral("[ID],"))
        && !gridtext::contiene(l.CamposCorchetes, QStringLiteral(", [ID]"))) {
        const QString k = clave(PrimaryKey);
        agregar(l.CamposCorchetes, QStringLiteral(", "), k);
        if (!gridtext::contiene(l.Campos, corchetes(k)))
            agregar(l.Campos, QStringLiteral(", "), k);
    }
    return l;
}

QString campoDeTitulo(const QString &titulo, bool fecha)
{
    if (fecha && titulo.endsWith(u'_'))
        return corchetes(titulo.chopped(1));
    return corchetes(titulo);
}

Listas conSeleccion(const QList<Campo> &campos, const QString &PrimaryKey, int FormatDate,
                    const QString &CamposSelLista)
{
    Listas l;
    for (const Campo &c : campos) {
        if (!usable(c.tipo))
            continue;
        if (esFecha(c.tipo)) {
            agregar(l.CamposCorchetes, QStringLiteral(","), corchetes(c.nombre));
            agregar(l.Campos, QStringLiteral(","),
                    convertir(c.nombre, FormatDate, c.nombre, QStringLiteral(" as ")));
        } else {
            agregar(l.CamposCorchetes, QStringLiteral(", "), corchetes(c.nombre));
            agregar(l.Campos, QStringLiteral(", "), corchetes(c.nombre));
        }
    }
    if (!gridtext::contiene(l.CamposCorchetes, QStringLiteral("[ID],"))) {
        const QString k = clave(PrimaryKey);
        agregar(l.Campos, QStringLiteral(", "), k);
        agregar(l.CamposCorchetes, QStringLiteral(", "), k);
    }
    // The chooser writes the key column last: it is not offered in the field box.
    for (const QString &pieza : CamposSelLista.split(QStringLiteral(", ")))
        l.filtro.append(QString(pieza).remove(u'[').remove(u']'));
    if (!l.filtro.isEmpty())
        l.filtro.removeLast();
    return l;
}

Seleccion seleccion(const QList<Campo> &campos, const QString &PrimaryKey, int FormatDate,
                    bool todos)
{
    Seleccion s;
    const QString k = clave(PrimaryKey);
    const qsizetype hasta = todos ? campos.size() : campos.size() - 1;
    bool conClave = false;
    for (qsizetype j = 0; j < hasta; ++j) {
        const Campo &c = campos.at(j);
        conClave = conClave || c.nombre.compare(k, Qt::CaseInsensitive) == 0;
        if (esFecha(c.tipo)) {
            s.CamposSel += (s.CamposSel.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", "))
                + convertir(c.nombre, FormatDate, c.nombre, QStringLiteral(" AS "));
            agregar(s.CamposSelLista, QStringLiteral(","), corchetes(c.nombre));
        } else {
            agregar(s.CamposSel, QStringLiteral(", "), corchetes(c.nombre));
            agregar(s.CamposSelLista, QStringLiteral(", "), corchetes(c.nombre));
        }
    }
    if (!todos || !conClave) {
        agregar(s.CamposSel, QStringLiteral(", "), k);
        agregar(s.CamposSelLista, QStringLiteral(", "), k);
    }
    return s;
}

} // namespace fieldlists
