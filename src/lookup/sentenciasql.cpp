#include "lookup/sentenciasql.h"

#include "platform/text/numbertext.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "database/db_dll.h"

#include <cmath>

namespace lookup {

namespace {

bool esLetra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Whether the keyword `palabra` stands at `at` as a whole word.
bool palabraEn(const QString &sql, qsizetype at, QLatin1StringView palabra)
{
    if (at > 0 && esLetra(sql.at(at - 1)))
        return false;
    if (at + palabra.size() > sql.size())
        return false;
    if (QStringView(sql).mid(at, palabra.size()).compare(palabra, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype fin = at + palabra.size();
    return fin >= sql.size() || !esLetra(sql.at(fin));
}

// A keyword followed, after blanks, by BY.
bool palabraConBy(const QString &sql, qsizetype at, QLatin1StringView palabra)
{
    if (!palabraEn(sql, at, palabra))
        return false;
    qsizetype p = at + palabra.size();
    while (p < sql.size() && sql.at(p).isSpace())
        ++p;
    return p > at + palabra.size() && palabraEn(sql, p, QLatin1StringView("BY"));
}

struct Partes
{
    qsizetype where = -1;  // position of WHERE
    qsizetype cola = -1;   // position of GROUP BY, HAVING or ORDER BY after it
};

Partes partes(const QString &sql)
{
    Partes p;
    int nivel = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql.at(j) == cierre) {
                    // A doubled quote stays inside the text.
                    if (cierre != u']' && j + 1 < sql.size() && sql.at(j + 1) == cierre) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j;
            continue;
        }
        if (c == u'(') {
            ++nivel;
            continue;
        }
        if (c == u')') {
            nivel = qMax(0, nivel - 1);
            continue;
        }
        if (nivel > 0)
            continue;
        if (p.where < 0 && palabraEn(sql, i, QLatin1StringView("WHERE"))) {
            p.where = i;
            continue;
        }
        if (palabraConBy(sql, i, QLatin1StringView("GROUP"))
            || palabraConBy(sql, i, QLatin1StringView("ORDER"))
            || palabraEn(sql, i, QLatin1StringView("HAVING"))) {
            p.cola = i;
            return p;
        }
    }
    return p;
}

} // namespace

QString sinWhere(const QString &condicion)
{
    QString texto = trimBlanks(condicion);
    if (palabraEn(texto, 0, QLatin1StringView("WHERE")))
        texto = trimBlanks(texto.mid(5));
    return texto;
}

QString agregaCondicion(const QString &sql, const QString &condicion)
{
    const QString nueva = sinWhere(condicion);
    if (nueva.isEmpty())
        return sql;
    const Partes p = partes(sql);
    const qsizetype finCabeza = p.where >= 0 ? p.where : (p.cola >= 0 ? p.cola : sql.size());
    QString resultado = sql.left(finCabeza);
    while (resultado.endsWith(u' '))
        resultado.chop(1);
    resultado += QStringLiteral(" WHERE ");
    if (p.where >= 0) {
        const qsizetype finWhere = p.cola >= 0 ? p.cola : sql.size();
        const QString actual = trimBlanks(sql.mid(p.where + 5, finWhere - p.where - 5));
        if (!actual.isEmpty())
            resultado += u'(' + actual + QStringLiteral(") AND ");
    }
    resultado += u'(' + nueva + u')';
    if (p.cola >= 0)
        resultado += u' ' + sql.mid(p.cola);
    return resultado;
}

QString unirCondiciones(const QString &primera, const QString &segunda)
{
    const QString a = trimBlanks(primera);
    const QString b = trimBlanks(segunda);
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return u'(' + a + QStringLiteral(") AND (") + b + u')';
}

void filtrosPorDefecto(QString &tabla, QString &filtro)
{
    const QString t = trimBlanks(tabla);
    if ((t.compare(u"VT_PROVEEDORES", Qt::CaseInsensitive) == 0
         || t.compare(u"VT_CLIENTES", Qt::CaseInsensitive) == 0)
        && trimBlanks(filtro).isEmpty())
        filtro = QStringLiteral("Dada_De_Baja = 0");
    if (t.compare(u"V_MA_ARTICULOS", Qt::CaseInsensitive) == 0) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (trimBlanks(filtro).isEmpty())
            filtro = QStringLiteral("SUSPENDIDO = 0");
    }
}

int topConsArt()
{
    const double valor = std::nearbyint(text::leadingNumber(Cfg(QStringLiteral("TopConsArt"))));
    return valor == 0 || !std::isfinite(valor) ? 1000 : int(valor);
}

QString patronLike(const QString &texto, bool contieneTexto)
{
    const QString patron = (contieneTexto ? QStringLiteral("%") : QString())
        + trimBlanks(texto) + u'%';
    return DB_Dll::textLiteral(patron);
}

bool contiene(const QString &texto, const QString &palabra)
{
    return texto.contains(palabra, Qt::CaseInsensitive);
}

} // namespace lookup
