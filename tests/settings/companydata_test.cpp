#include "settings/companydata.h"

#include "tests/support/dbdll/dbtest.h"
#include "tests/support/printers.h"

namespace {

struct Datos
{
    QString razon, cuit, inicio, iibb, iva, pdv, domicilio;
    bool operator==(const Datos &) const = default;
};

void PrintTo(const Datos &d, std::ostream *out)
{
    for (const QString &s : {d.razon, d.cuit, d.inicio, d.iibb, d.iva, d.pdv, d.domicilio})
        *out << '[' << s.toStdString() << ']';
}

Datos datosDe(const QString &unidad)
{
    Datos d;
    d.pdv = QStringLiteral("PASADO");
    DatosEmpresaUNegocio(unidad, d.razon, d.cuit, d.inicio, d.iibb, d.iva, d.pdv, d.domicilio);
    return d;
}

class CompanyData : public DbTest
{
protected:
    void company()
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
            "('DATOS', 'NOMBRE', 'Casa Central SA'), ('DATOS', 'CUIT', '30-11111111-1'), "
            "('DATOS', 'INICIOACTIVIDADES', '01/03/1990'), "
            "('DATOS', 'NROINGRESOSBRUTOS', '901-1'), "
            "('DATOS', 'CONDIVAEMPRESA', 'Responsable Inscripto'), "
            "('DATOS', 'CALLE', 'Mitre'), ('DATOS', 'NUMERO', '100'), "
            "('DATOS', 'PISO', '2'), ('DATOS', 'DEPARTAMENTO', 'B');"));
    }
    void units()
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO v_ta_unidadNegocio (codigo, razon_social, Cuit, PDV) VALUES "
            "('   1', 'Sucursal Norte SRL', '30-22222222-2', ' 0003 '), "
            "('   2', 'Sucursal Sur SA', '30-33333333-3', '0004'), "
            "('   3', 'Sin fiscal', '', '0005');"
            "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
            "('DATOS', 'INICIO_ACTIVIDADES_UN_1', ' 15/06/2001 '), "
            "('DATOS', 'INGRESOS_BRUTOS_UN_1', '902-2'), "
            "('DATOS', 'CONDICIONIVA_UN_1', 'Exento'), "
            "('DATOS', 'DOMICILIO_UN_1', 'Belgrano 50');"));
    }
};

} // namespace

TEST_F(CompanyData, UnitsWithAndWithoutTheirOwnKeys)
{
    company();
    units();
    const QString domicilio = QStringLiteral("Mitre 100  2 B");
    struct Case { QString unidad; Datos datos; };
    const QList<Case> cases = {
        {QString(),
         {QStringLiteral("Casa Central SA"), QStringLiteral("30-11111111-1"),
          QStringLiteral("01/03/1990"), QStringLiteral("901-1"),
          QStringLiteral("Responsable Inscripto"), QStringLiteral("PASADO"), domicilio}},
        {QStringLiteral("1"),
         {QStringLiteral("Sucursal Norte SRL"), QStringLiteral("30-22222222-2"),
          QStringLiteral("15/06/2001"), QStringLiteral("902-2"), QStringLiteral("Exento"),
          QStringLiteral("0003"), QStringLiteral("Belgrano 50")}},
        {QStringLiteral("   2"),
         {QStringLiteral("Sucursal Sur SA"), QStringLiteral("30-33333333-3"),
          QStringLiteral("01/03/1990"), QStringLiteral("901-1"),
          QStringLiteral("Responsable Inscripto"), QStringLiteral("0004"), domicilio}},
        {QStringLiteral("3"),
         {QStringLiteral("Casa Central SA"), QStringLiteral("30-11111111-1"),
          QStringLiteral("01/03/1990"), QStringLiteral("901-1"),
          QStringLiteral("Responsable Inscripto"), QStringLiteral("0005"), domicilio}},
        {QStringLiteral("9"),
         {QStringLiteral("Casa Central SA"), QStringLiteral("30-11111111-1"),
          QStringLiteral("01/03/1990"), QStringLiteral("901-1"),
          QStringLiteral("Responsable Inscripto"), QStringLiteral("PASADO"), domicilio}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(datosDe(c.unidad), c.datos) << c.unidad.toStdString();
}

TEST_F(CompanyData, MissingCompanyKeysAndKeptOutputs)
{
    const Datos vacio = datosDe(QString());
    EXPECT_EQ(vacio.razon, QStringLiteral(" "));
    EXPECT_EQ(vacio.cuit, QStringLiteral(" "));
    EXPECT_EQ(vacio.inicio, QString());
    EXPECT_EQ(vacio.domicilio, QString(8, u' '));

    // Outputs the caller filled keep their values.
    company();
    QString razon = QStringLiteral("Dada"), cuit, inicio, iibb, iva, pdv, domicilio;
    DatosEmpresaUNegocio(QString(), razon, cuit, inicio, iibb, iva, pdv, domicilio);
    EXPECT_EQ(razon, QStringLiteral("Dada"));
    EXPECT_EQ(cuit, QStringLiteral("30-11111111-1"));
}
