#include "database/db_dll.h"

#include "errors/programfolders.h"

namespace {

constexpr auto CI = Qt::CaseInsensitive;

struct Exentos
{
    QStringList deposito;
    QStringList familias;
};

Exentos &exentos()
{
    static Exentos lists;
    return lists;
}

bool programaEn(const QStringList &lista)
{
    return lista.contains(exeName(), CI);
}

// The table name preceded by a blank or "(" and followed by a blank, then preceded by a blank,
// "(" or "," (or "{" where asked) and followed by a period.
void aplicaGrupo(QString &sql, const QString &tabla, const QString &sinonimo, bool llave)
{
    QStringList antes = {QStringLiteral(" "), QStringLiteral("(")};
    for (const QString &a : antes)
        sql.replace(a + tabla + u' ', a + sinonimo + u' ', CI);
    antes << QStringLiteral(",");
    if (llave)
        antes << QStringLiteral("{");
    for (const QString &a : antes)
        sql.replace(a + tabla + u'.', a + sinonimo + u'.', CI);
}

const QString Marca = QStringLiteral("@Admin_");

} // namespace

bool gConfidencialidad = false;

void DB_Dll::setProgramasExentos(const QStringList &deposito, const QStringList &familias)
{
    exentos() = {deposito, familias};
}

QString DB_Dll::SS_TSinonimos(const QString &sql) const
{
    QString r = sql;
    if (gEsAdmin
        || (r.contains(QStringLiteral("MV_ASIENTOS"), CI) && !gConfidencialidad)) {
        r.remove(Marca, CI);
        return r;
    }
    aplicaGrupo(r, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"), true);
    if (r.contains(Marca, CI)) {
        // A text that asks for the real chart of accounts reads it throughout.
        r.replace(QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"), CI);
        r.replace(QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"), CI);
    }
    if (!programaEn(exentos().deposito))
        aplicaGrupo(r, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"), false);
    aplicaGrupo(r, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"), false);
    if (!programaEn(exentos().familias))
        aplicaGrupo(r, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"), false);
    aplicaGrupo(r, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"), false);
    aplicaGrupo(r, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"),
                false);
    aplicaGrupo(r, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"),
                QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"), false);
    r.remove(Marca, CI);
    return r;
}
