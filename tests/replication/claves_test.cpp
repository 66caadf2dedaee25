#include "replication/clavestabla.h"
#include "replication/literalsql.h"
#include "replication/verificacampos.h"
#include "platform/text/currency.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList claves(const QString &tabla)
{
    QStringList lista;
    for (const QString &clave : clavesTabla(tabla)) {
        if (!clave.isEmpty())
            lista.append(clave);
    }
    return lista;
}

} // namespace

TEST(ClavesTabla, NamesTheKeyColumnsOfEachRule)
{
    const struct
    {
        const char *tabla;
        QStringList esperadas;
    } casos[] = {
        {"V_TA_Bancos", {"IDBanco"}},
        {"v_ta_bancos", {"IDbanco"}},
        {"V_TA_ORIGEN", {"IDORIGEN"}},
        {"V_TA_Cajas", {"IDCajas"}},
        {"P_TA_Areas", {"IDAreas"}},
        {"P_TA_Grupos", {"IDGrupo"}},
        {"P_TA_Funciones", {"IDFunciones"}},
        {"TA_Rubros", {"IDRubro"}},
        {"MA_VINCULARI", {"IDCONTACTO"}},
        {"@admin_MA_VINCULARI_CUENTAS", {"IDCONTACTO", "CUENTA"}},
        {"MA_CUENTAS", {"codigo"}},
        {"MA_CUENTASADIC", {"CODIGO"}},
        {"MA_PROVEEDORES", {"Codigo", "Razon_Social"}},
        {"MA_OTRA", {"Codigo"}},
        {"ta_configuracion", {"Clave"}},
        {"TA_PAISES", {"CODIGO"}},
        {"[MA_CAMPOS]", {"Codigo", "nombre"}},
        {"MV_PROYECTOS", {"ID", "ASUNTO"}},
        {"MV_OTRO", {}},
        {"VT_CLIENTES", {}},
        {"MV_ASIENTOS", {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA",
                         "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(claves(QString::fromLatin1(caso.tabla)), caso.esperadas) << caso.tabla;
}

TEST(VerificaCampos, ListsEachColumnOnceFromTheDefaultSchema)
{
    const QList<ColumnaCatalogo> filas = {
        {"ventas", "Codigo", 3}, {"dbo", "Codigo", 3}, {"dbo", "ID", 3},
        {"dbo", "Nombre", 202}, {"ventas", "Extra", 202}, {"dbo", "nombre", 202},
        {"dbo", "Observaciones", 203},
    };
    QString tipos;
    EXPECT_EQ(listaDeColumnas(filas, {"id", "OBSERVACIONES"}, false, tipos), u"Codigo,Nombre");
    EXPECT_EQ(tipos, u"3,202");
    EXPECT_EQ(listaDeColumnas(filas, {}, true, tipos),
              u"[Codigo],[ID],[Nombre],[Observaciones]");
    // Only another schema holds the table: its columns.
    EXPECT_EQ(listaDeColumnas({{"ventas", "A", 3}, {"ventas", "B", 3}}, {}, false, tipos),
              u"A,B");
}

TEST(LiteralSql, WritesValuesExactlyOnAnyServer)
{
    const struct
    {
        QVariant valor;
        int tipo;
        const char *esperado;
    } casos[] = {
        {QVariant(), 202, "NULL"},
        {QVariant(QMetaType::fromType<int>()), 3, "NULL"},
        {QStringLiteral("Null"), 202, "'Null'"},
        {QStringLiteral("O'Higgins"), 202, "'O''Higgins'"},
        {1234.56789012345, 5, "1234.56789012345"},
        {0.1, 5, "0.1"},
        {QVariant::fromValue(text::Currency::fromString(QStringLiteral("1529.1875"))), 6,
         "1529.1875"},
        {42, 3, "42"},
        {true, 11, "1"},
        {QStringLiteral("Falso"), 11, "0"},
        {QString(), 11, "0"},
        {QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), 135, "'2026-03-04T05:06:07'"},
        // Engines that report no type: the value's kind decides.
        {QDateTime(QDate(2026, 12, 1), QTime(0, 0)), 202, "'2026-12-01T00:00:00'"},
        {2.5, 202, "2.5"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(literalSQL(caso.valor, caso.tipo), QString::fromLatin1(caso.esperado))
            << caso.esperado;
}
