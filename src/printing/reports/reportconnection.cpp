#include "printing/reports/reportconnection.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "platform/ado/types.h"
#include "platform/report/reporterror.h"

namespace {

QString dataSource(const QString &logon)
{
    for (const QString &part : logon.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq).trimmed().compare(u"DSN", Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace

ado::Connection conexionDelReporte(const QString &logon)
{
    const QString dsn = dataSource(logon);
    DB_Dll *candidates[] = {&gDB_Dll(), &gDB_DllEstadisticas(), &gDB_DllGrupo(),
                            &gDB_DllRemota(), &gDB_DllConsulta()};
    for (DB_Dll *db : candidates) {
        if (db->gCnn.state() != ado::adStateOpen)
            continue;
        if (dsn.isEmpty() || db->gDBName().trimmed().compare(dsn, Qt::CaseInsensitive) == 0)
            return db->gCnn;
        if (dsn.isEmpty())
            break;
    }
    report::fail(report::ErrUnavailable,
                 QStringLiteral("La base de datos del reporte no está conectada"));
}
