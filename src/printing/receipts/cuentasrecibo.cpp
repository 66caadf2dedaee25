#include "printing/receipts/cuentasrecibo.h"

#include "database/db_dll.h"
#include "platform/ado/exception.h"
#include "settings/globals.h"

namespace {

FilaCuenta busca(const QString &condicion)
{
    ado::Recordset rs;
    gDB_Dll().AbrirRecordset(QStringLiteral("SELECT * FROM ma_cuentas with(nolock) WHERE ")
                                 + condicion,
                             rs, std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                             true);
    if (rs.state() != ado::adStateOpen)
        throw ado::Exception(3704, QStringLiteral("La operación no está permitida si el objeto "
                                                  "está cerrado."));
    return FilaCuenta::de(rs);
}

// The server ignores letter case and trailing blanks when it compares codes.
QString clave(const QString &codigo)
{
    QString texto = codigo.toUpper();
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

} // namespace

FilaCuenta CuentasRecibo::buscaPorCodigo(const QString &codigo)
{
    return busca(QStringLiteral("Codigo = ") + DB_Dll::textLiteral(codigo));
}

FilaCuenta CuentasRecibo::buscaPorCodigoRecortado(const QString &codigo)
{
    return busca(QStringLiteral("LTRIM(RTRIM(Codigo)) = ")
                 + DB_Dll::textLiteral(codigo.trimmed()));
}

const FilaCuenta &CuentasRecibo::porCodigo(const QString &codigo)
{
    const QString k = clave(codigo);
    auto it = m_porCodigo.find(k);
    if (it == m_porCodigo.end())
        it = m_porCodigo.insert(k, buscaPorCodigo(codigo));
    return *it;
}

const FilaCuenta &CuentasRecibo::porCodigoRecortado(const QString &codigo)
{
    const QString k = clave(codigo.trimmed());
    auto it = m_porCodigoRecortado.find(k);
    if (it == m_porCodigoRecortado.end())
        it = m_porCodigoRecortado.insert(k, buscaPorCodigoRecortado(codigo));
    return *it;
}
