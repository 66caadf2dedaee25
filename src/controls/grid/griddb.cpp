#include "controls/grid/griddb.h"

#include "controls/grid/pagingsql.h"
#include "database/db_dll.h"
#include "platform/ado/recordset.h"

namespace griddb {

ado::Error abrir(DB_Dll &db, const QString &sql, ado::Recordset &rs)
{
    const int antes = db.fallas();
    QString texto = sql;
    db.AbrirRecordset(texto, rs, std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                      true);
    return db.fallas() == antes ? ado::Error() : db.ultimaFalla();
}

void cerrar(DB_Dll &db, ado::Recordset &rs)
{
    db.CierraRecordset(rs);
}

void ejecutar(DB_Dll &db, const QString &sql)
{
    QString texto = sql;
    db.EjecutaConsultaSQL(texto);
}

bool esOracle(const DB_Dll &db)
{
    return pagingsql::esOracle(db.gProveedor());
}

QString usuario(const DB_Dll &db)
{
    return db.gUsuario();
}

bool conectado(const DB_Dll &db)
{
    return db.gOpenFlag;
}

void conectar(DB_Dll &db, const QString &conexion)
{
    db.OpenServerADODB(false, ado::adUseClient, conexion, true, true);
}

} // namespace griddb
