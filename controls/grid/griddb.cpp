#include "controls/grid/griddb.h"

#include "platform/ado/recordset.h"
#include "services/globals.h"
#include "database/db_dll.h"

namespace griddb {

void abrir(const QString &sql, ado::Recordset &rs)
{
    QString texto = sql;
    gDB_Dll().AbrirRecordset(texto, rs, std::nullopt, ado::adOpenForwardOnly,
                             ado::adLockReadOnly, -1, true);
}

void cerrar(ado::Recordset &rs)
{
    gDB_Dll().CierraRecordset(rs);
}

void ejecutar(const QString &sql)
{
    QString texto = sql;
    gDB_Dll().EjecutaConsultaSQL(texto);
}

QString proveedor()
{
    return gDB_Dll().gProveedor();
}

QString usuario()
{
    return gDB_Dll().gUsuario();
}

int errorNativo()
{
    const ado::Errors &errores = gDB_Dll().gCnn.errors();
    return errores.isEmpty() ? 0 : errores.item(0).nativeError;
}

void limpiarErrores()
{
    gDB_Dll().gCnn.errors().clear();
}

bool conectado()
{
    return gDB_Dll().gOpenFlag;
}

void conectar(const QString &conexion)
{
    gDB_Dll().OpenServerADODB(false, 3, conexion, true, true);
}

} // namespace griddb
