#include "replication/verificacampos.h"

#include "database/db_dll.h"
#include "errors/steps.h"
#include "platform/ado/recordset.h"

namespace {

// A table name found in several schemas would otherwise list its columns once per schema; the
// one the statements reach without an owner is the default schema's.
QString esquemaPorDefecto(const QList<ColumnaCatalogo> &filas)
{
    for (const ColumnaCatalogo &fila : filas) {
        if (fila.esquema.compare(QStringLiteral("dbo"), Qt::CaseInsensitive) == 0)
            return fila.esquema;
    }
    return filas.isEmpty() ? QString() : filas.first().esquema;
}

} // namespace

QString listaDeColumnas(const QList<ColumnaCatalogo> &filas, const QStringList &excluidas,
                        bool corchetes, QString &tipos)
{
    const QString esquema = esquemaPorDefecto(filas);
    QStringList nombres;
    QStringList tiposLista;
    for (const ColumnaCatalogo &fila : filas) {
        if (fila.esquema.compare(esquema, Qt::CaseInsensitive) != 0
            || excluidas.contains(fila.nombre, Qt::CaseInsensitive)
            || nombres.contains(fila.nombre, Qt::CaseInsensitive))
            continue;
        nombres.append(fila.nombre);
        tiposLista.append(QString::number(fila.tipo));
    }
    tipos = tiposLista.join(u',');
    if (corchetes) {
        for (QString &nombre : nombres)
            nombre = u'[' + nombre + u']';
    }
    return nombres.join(u',');
}

QString VerificaCampos(const QString &Tabla, DB_Dll &Base, const QString &Excluido1,
                       const QString &Excluido2, const QString &Excluido3,
                       const QString &Excluido4, bool Corchetes, QString &Tipos,
                       const QString &Excluido5)
{
    Tipos.clear();
    Steps steps(QStringLiteral("VerificaCampos"), Steps::RetryIgnore);
    QList<ColumnaCatalogo> filas;
    ado::Recordset rs;
    steps.run([&] {
        rs = Base.gCnn.openSchema(ado::adSchemaColumns,
                                  {Base.gDBName(), QVariant(), Tabla, QVariant()});
    });
    steps.run([&] {
        filas.clear();
        if (rs.state() != ado::adStateOpen)
            return;
        for (; !rs.eof(); rs.moveNext()) {
            filas.append({rs.value(QStringLiteral("TABLE_SCHEMA")).toString(),
                          rs.value(QStringLiteral("COLUMN_NAME")).toString(),
                          rs.value(QStringLiteral("DATA_TYPE")).toInt()});
        }
    });
    if (steps.left())
        return QString();
    return listaDeColumnas(filas, {Excluido1, Excluido2, Excluido3, Excluido4, Excluido5},
                           Corchetes, Tipos);
}
