#include "settings/snapshot.h"

#include "platform/ado/recordset.h"
#include "platform/text/numbertext.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "errors/passover.h"
#include "settings/randomgen.h"
#include "base/programfolders.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QTime>

#include <cmath>

bool gMostrarStockenConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
bool gExigeClaveConsultaLikeArticulos = false;
QString gCantidadDecimales;
CfgArticulo gCfgArticulo;
bool gRazonSocialPorUneg = false;
bool gMaderera = false;
bool gUtilizarFechaDia = false;
bool gAsignaLoteING = false;
bool gAsignaLoteINGOP = false;

namespace {

constexpr qint32 rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

constexpr qint32 FondoClaro = rgb(230, 243, 255);
constexpr qint32 Cian = rgb(0, 255, 255);
constexpr qint32 FondoCrema = rgb(255, 252, 229);
constexpr qint32 Negro = 0;

QStringList &salesPrograms()
{
    static QStringList names;
    return names;
}

bool esSI(const QString &texto)
{
    return texto.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

qint32 colorDe(const QString &texto)
{
    // A whole number as the platform rounds it: halves to even.
    return qint32(std::nearbyint(gUtil().TextoAImporte(texto).toDouble()));
}

void leeUnidadDeNegocio(DB_Dll &db, Sesion &s)
{
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT UNegocio FROM ta_usuarios with(nolock) "
                                     "WHERE Nombre = ")
                          + DB_Dll::textLiteral(s.usuario),
                      rs, std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (!rs.bof() && !rs.eof())
        s.unidadNegocio = gUtil().TextoDeCampo(rs.field(QStringLiteral("UNegocio")));
    db.CierraRecordset(rs);
}

// The business unit's two steps, each passed over on failure.
void unidadDeNegocio(Steps &steps, DB_Dll &db, Sesion &s)
{
    steps.run([&] { leeUnidadDeNegocio(db, s); });
    steps.run([&] {
        if (s.unidadNegocio.isEmpty())
            s.unidadNegocio = QStringLiteral("   1");
    });
}

} // namespace

void leeUnidadNegocio(DB_Dll &db, Sesion &s)
{
    Steps steps = passingOver();
    unidadDeNegocio(steps, db, s);
}

void setSalesProgramNames(const QStringList &names)
{
    salesPrograms() = names;
}

void CargaConfiguracion()
{
    // Every step's failure is passed over: the value concerned keeps what it had.
    Steps steps = passingOver();
    steps.run([] { seedRandom(quint32(QTime(0, 0).secsTo(QTime::currentTime()))); });
    steps.run([] { gTablaConfiguracion = QStringLiteral("ta_configuracion"); });
    steps.run([] {
        gMostrarStockenConsultas = esSI(gUtil().TextoDeCampo(Cfg(
            QStringLiteral("MostrarStockenConsultas"))));
    });
    steps.run([] { gTituloClientes = trimBlanks(Cfg(QStringLiteral("TituloClientes"))); });
    steps.run([] {
        gTituloProveedores = trimBlanks(Cfg(QStringLiteral("TituloProveedores")));
    });
    steps.run([] {
        gExigeClaveConsultaLikeArticulos = esSI(Cfg(
            QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS")));
    });
    steps.run([] { gCantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); });
    steps.run([] { gConfidencialidad = esSI(Cfg(QStringLiteral("SS_CONFIDENCIALIDAD"))); });
    steps.run([] {
        if (!salesPrograms().contains(exeName(), Qt::CaseInsensitive))
            return;
        const QString ventas = Cfg(QStringLiteral("CantidadDecimalesVentas"));
        if (text::leadingNumber(ventas) > 0)
            gCantidadDecimales = ventas;
    });
    unidadDeNegocio(steps, gDB_Dll(), sesion());
    steps.run([] {
        gCfgArticulo.UnidadMedidaKG = trimBlanks(Cfg(QStringLiteral("UNIDADDEMEDIDA_KG")));
    });
    steps.run([] {
        gRazonSocialPorUneg = esSI(trimBlanks(Cfg(QStringLiteral("RazonSocialPorUneg"))));
    });
    qint32 fondo = gColorFondo;
    qint32 letra = gColorLetra;
    steps.run([&] { fondo = colorDe(Cfg(QStringLiteral("CFondo"))); });
    steps.run([&] { letra = colorDe(Cfg(QStringLiteral("CLetra"))); });
    steps.run([&] {
        if (fondo != letra)
            return;
        // Text and background would be indistinguishable: store a readable pair and use it.
        GrabaDfg(QStringLiteral("CFondo"), FondoClaro, QString(), false,
                 QStringLiteral("DATOS"), true, false);
        GrabaDfg(QStringLiteral("CLetra"), Negro, QString(), false, QStringLiteral("DATOS"),
                 true, false);
        fondo = FondoClaro;
        letra = Negro;
    });
    steps.run([&] {
        if (fondo == Cian)
            fondo = FondoClaro;
        if (fondo == Negro)
            fondo = FondoCrema;
        gColorFondo = fondo;
        gColorLetra = letra;
    });
    steps.run([] {
        const QString maderera = Cfg(QStringLiteral("MADERERA"));
        gMaderera = !trimBlanks(maderera).isEmpty()
            && maderera.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    });
    steps.run([] { gUtilizarFechaDia = esSI(Cfg(QStringLiteral("UTILIZARFECHADIA"))); });
    steps.run([] {
        gAsignaLoteING = esSI(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteING")));
    });
    steps.run([] {
        gAsignaLoteINGOP = esSI(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteINGOP")));
    });
}

bool EsAlicuotaIVA(float tasa)
{
    const text::Currency buscada = text::Currency::fromDouble(double(tasa));
    for (const char *clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"}) {
        if (gUtil().TextoAImporte(Cfg(QString::fromLatin1(clave))) == buscada)
            return true;
    }
    return false;
}
