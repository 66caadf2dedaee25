/*
 * Turns contact key texts into numbers, reads one column of MA_VINCULARI for many contacts at
 * once, and builds the recipient text for a mail. columnaPorContacto passes each key through
 * numeroContacto first, so only whole numbers reach the IN list, while columna enters the
 * statement as written and must be a column name. A contact whose column is null gets an empty
 * text; one that is not found gets no entry.
 */
#include "contacts/contactlookup.h"

#include "database/databases.h"
#include "database/db_dll.h"

namespace contactos {

bool numeroContacto(const QString &texto, qint64 *numero)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (ok && numero)
        *numero = n;
    return ok;
}

QHash<qint64, QString> columnaPorContacto(const QStringList &claves, const QString &columna)
{
    QHash<qint64, QString> valores;
    QStringList numeros;
    for (const QString &clave : claves) {
        qint64 n = 0;
        if (numeroContacto(clave, &n))
            numeros.append(QString::number(n));
    }
    // A few hundred numbers per statement keep every engine's limits.
    constexpr int Tramo = 500;
    DB_Dll &db = gDB_Dll();
    // 1200 numbers go out as three statements of 500, 500 and 200; a statement whose recordset
    // does not open is skipped and the others still count.
    for (int i = 0; i < numeros.size(); i += Tramo) {
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT IdContacto, ") + columna
                              + QStringLiteral(" FROM MA_VINCULARI  with(nolock)  WHERE "
                                               "IdContacto IN (")
                              + numeros.mid(i, Tramo).join(u',') + u')',
                          rs);
        if (rs.state() != ado::adStateOpen)
            continue;
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant v = rs.field(1).value();
            valores.insert(rs.field(0).value().toLongLong(),
                           v.isNull() ? QString() : v.toString());
        }
        db.CierraRecordset(rs);
    }
    return valores;
}

QString listaDestinatarios(const QStringList &direcciones)
{
    QString texto;
    for (const QString &d : direcciones)
        texto += u';' + d;
    if (texto.trimmed().isEmpty())
        return QString();
    // The addresses "a", "" and "b" arrive here as ";a;;b", become ";a;b" and leave as "a;b".
    for (const char *run : {";;;;;;", ";;;;;", ";;;;", ";;;", ";;"})
        texto.replace(QLatin1String(run), QStringLiteral(";"));
    if (texto.startsWith(u';'))
        texto.remove(0, 1);
    return texto;
}

} // namespace contactos
