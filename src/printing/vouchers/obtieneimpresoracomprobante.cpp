#include "printing/vouchers/obtieneimpresoracomprobante.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "platform/text/numbertext.h"
#include "printing/voucherdata/clavepuesto.h"
#include "settings/globals.h"

#include <QApplication>

namespace {

QString consulta(const QString &tc, const QString &letra, const QString &condicionUsuario)
{
    return QStringLiteral("SELECT impresora, CantCopias, CantLineas, DestinoDefault FROM "
                          "TA_CONFIG_IMP_CPTE with(nolock) WHERE TC = ")
        + DB_Dll::textLiteral(tc) + QStringLiteral(" AND LETRA = ") + DB_Dll::textLiteral(letra)
        + QStringLiteral(" AND ") + condicionUsuario;
}

// The whole number a count column begins with, halves to the even neighbour.
qint16 cantidad(const ado::Recordset &rs, const QString &campo)
{
    const auto n = text::toInt16(text::leadingNumber(gUtil().TextoDeCampo(rs.field(campo))));
    if (!n)
        runtimeerror::raise(runtimeerror::Overflow);
    return *n;
}

} // namespace

void ObtieneImpresoraComprobante(const QString &TC, const QString &Letra, QString &Impresora,
                                 qint16 &CantCopias, qint16 &CantLineas, QString &DestinoDefault,
                                 QString &Usuario)
{
    Steps pasos(
        [](const ado::Error &error) {
            QApplication::restoreOverrideCursor();
            return TrataError(error, 18, QStringLiteral("ObtieneImpresoraComprobante"));
        },
        Steps::RetryIgnore);
    ado::Recordset rs;
    if (trimBlanks(Usuario).isEmpty())
        Usuario = ClavePuesto();
    pasos.run([&] {
        gDB_Dll().AbrirRecordset(
            consulta(TC, Letra, QStringLiteral("USUARIO = ") + DB_Dll::textLiteral(Usuario)), rs);
    });
    pasos.run([&] {
        if (rs.eof())
            gDB_Dll().AbrirRecordset(consulta(TC, Letra, QStringLiteral("USUARIO IS NULL")), rs);
    });
    bool fila = false;
    pasos.run([&] { fila = rs.state() == ado::adStateOpen && !rs.eof(); });
    if (fila) {
        pasos.run([&] {
            Impresora = trimBlanks(gUtil().TextoDeCampo(rs.field(QStringLiteral("impresora"))));
        });
        pasos.run([&] { CantCopias = cantidad(rs, QStringLiteral("CantCopias")); });
        pasos.run([&] { CantLineas = cantidad(rs, QStringLiteral("CantLineas")); });
        pasos.run([&] {
            DestinoDefault =
                trimBlanks(gUtil().TextoDeCampo(rs.field(QStringLiteral("DestinoDefault"))));
        });
    } else if (!pasos.left()) {
        Impresora.clear();
        CantCopias = 0;
    }
    gDB_Dll().CierraRecordset(rs);
}
