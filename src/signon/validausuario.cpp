#include "signon/validausuario.h"

#include "platform/ado/recordset.h"
#include "base/blanks.h"
#include "settings/globals.h"
#include "utilities/runtime.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "signon/installation.h"

namespace {

// The SISTEMA codes a user row may carry: the family's, or the personnel program's own.
QString sistemasAceptados()
{
    const QString personal = installation::personnelProgram();
    if (!personal.isEmpty() && exeName().compare(personal, Qt::CaseInsensitive) == 0)
        return DB_Dll::textLiteral(installation::personnelSystem());
    return QStringLiteral("'Zq418mt', 'VORN'");
}

} // namespace

bool ValidaUsuario(const QString &usuario, const QString &clave, bool &esAdministrador)
{
    DB_Dll &db = gDB_Dll();
    esAdministrador = false;
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT NOMBRE, Password, Administrador FROM TA_USUARIOS "
                                     "WHERE NOMBRE = ")
                          + DB_Dll::textLiteral(trimBlanks(usuario))
                          + QStringLiteral(" AND SISTEMA IN (") + sistemasAceptados() + u')',
                      rs, std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (rs.eof()) {
        db.CierraRecordset(rs);
        return false;
    }
    const QString guardada = gUtil().DecodificaTexto(gUtil().TextoDeCampo(
        rs.field(QStringLiteral("Password"))));
    const bool coincide = guardada.compare(clave, Qt::CaseInsensitive) == 0;
    const QVariant administrador = rs.value(QStringLiteral("Administrador"));
    db.CierraRecordset(rs);
    esAdministrador = coincide && !administrador.isNull() && administrador.toBool();
    return coincide;
}
