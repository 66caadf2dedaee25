#include "lookup/existecuenta.h"

#include "platform/ado/exception.h"
#include "settings/globals.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

namespace {

bool buscar(ado::Recordset &rs, const QString &columna, const QString &codigo, bool soloLectura)
{
    QString sentencia = QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) WHERE ") + columna
        + QStringLiteral(" = ") + DB_Dll::textLiteral(codigo);
    gDB_Dll().AbrirRecordset(sentencia, rs, std::nullopt,
                             soloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic,
                             soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic, -1, true);
    if (rs.state() != ado::adStateOpen)
        throw ado::Exception(3704, QStringLiteral("La operación no está permitida si el objeto "
                                                  "está cerrado."));
    return !rs.bof();
}

} // namespace

bool ExisteCuenta(QString &CodigoCuenta, ado::Recordset *rsCuenta, bool SoloLectura,
                  bool &PorCodigoOpcional)
{
    ado::Recordset rs = rsCuenta ? *rsCuenta : ado::Recordset();
    const QString codigo = QStringLiteral("Codigo");
    const QString opcional = QStringLiteral("CodigoOpcional");
    bool encontrada = false;
    Steps steps(QStringLiteral("ExisteCuenta"), Steps::RetryIgnore);
    steps.run([&] {
        const bool primeroOpcional = PorCodigoOpcional;
        if (buscar(rs, primeroOpcional ? opcional : codigo, CodigoCuenta, SoloLectura)) {
            encontrada = true;
            CodigoCuenta = gUtil().TextoDeCampo(rs.value(codigo));
        } else if (primeroOpcional) {
            encontrada = buscar(rs, codigo, CodigoCuenta, SoloLectura);
        } else if (buscar(rs, opcional, CodigoCuenta, SoloLectura)) {
            encontrada = true;
            PorCodigoOpcional = true;
            CodigoCuenta = gUtil().TextoDeCampo(rs.value(codigo));
        }
    });
    if (steps.left())
        return false;
    if (rsCuenta)
        *rsCuenta = rs;
    return encontrada;
}
