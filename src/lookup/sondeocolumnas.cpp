#include "lookup/sondeocolumnas.h"

#include "lookup/sentenciasql.h"
#include "settings/globals.h"
#include "errors/steps.h"
#include "database/db_dll.h"

namespace lookup {

QString sondeaColumnas(const QString &fuente, const QStringList &conId, QString &busqueda)
{
    QString lista;
    Steps steps([](const ado::Error &) { return 5; }, Steps::Ignore);
    steps.run([&] {
        QString sentencia = contiene(fuente, QStringLiteral("SELECT"))
            ? fuente : QStringLiteral("select top 1 * from ") + fuente;
        ado::Recordset rs;
        gDB_Dll().AbrirRecordset(sentencia, rs, std::nullopt, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, -1, true);
        if (rs.state() != ado::adStateOpen)
            return;
        const bool tomaId = conId.contains(fuente.trimmed(), Qt::CaseInsensitive);
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString nombre = rs.field(i).name();
            const QString mayus = nombre.toUpper();
            const bool auditoria = mayus == u"ID" || mayus == u"FECHAHORA_MODIFICACION"
                || mayus == u"FECHAHORA_GRABACION";
            if (auditoria && !tomaId)
                continue;
            if (auditoria || mayus == u"DESCRIPCION" || mayus == u"NOMBRE"
                || mayus == u"DETALLE" || lista.isEmpty())
                busqueda = nombre;
            lista.prepend(nombre + u',');
        }
        gDB_Dll().CierraRecordset(rs);
    });
    if (lista.isEmpty())
        return QStringLiteral(" * ");
    lista.chop(1);
    return lista;
}

} // namespace lookup
