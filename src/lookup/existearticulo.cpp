#include "lookup/existearticulo.h"

#include "lookup/programasfamilia.h"
#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "settings/globals.h"
#include "settings/snapshot.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QGuiApplication>

namespace {

bool esNumerico(const QString &texto)
{
    const QString t = trimBlanks(texto);
    if (t.isEmpty())
        return false;
    bool ok = false;
    t.toDouble(&ok);
    if (!ok)
        QString(t).replace(u',', u'.').toDouble(&ok);
    return ok;
}

// The queries of the lookup, all on one recordset.
class Consultas
{
public:
    Consultas(ado::Recordset &rs, bool soloLectura, QString &unidadBase)
        : m_rs(rs)
        , m_soloLectura(soloLectura)
        , m_unidadBase(unidadBase)
    {
    }

    // Queries 1 to 7: id, main barcode, case barcode, alternative barcodes 1 to 4.
    bool articulo(int consulta, const QString &codigo)
    {
        static const char *const columnas[] = {"IDARTICULO", "CODIGOBARRA", "CODIGOBARRADUN",
                                               "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3",
                                               "CODIGOBARRA4"};
        static const char *const unidades[] = {nullptr, nullptr, "UD_TTE", "UMCB1", "UMCB2",
                                               "UMCB3", "UMCB4"};
        QString extra;
        if (const char *unidad = unidades[consulta - 1])
            extra = QStringLiteral(", ISNULL(") + QLatin1String(unidad)
                + QStringLiteral(", IDUNIDAD) AS IDUNIDAD");
        return abrir(QStringLiteral("SELECT *, IDUNIDAD AS UDBASE") + extra
                     + QStringLiteral(" FROM V_MA_ARTICULOS WHERE ")
                     + QLatin1String(columnas[consulta - 1]) + QStringLiteral(" = ")
                     + literal(ajustado(codigo)));
    }

    bool listaProveedor(const QString &codigo, const QString &lista)
    {
        return abrir(QStringLiteral("SELECT IDARTICULO, IDARTICULOPROVEEDOR, IDUNIDAD AS UdBase "
                                    "FROM V_MA_PRECIOS WHERE IDARTICULOPROVEEDOR = ")
                     + literal(ajustado(codigo)) + QStringLiteral(" AND IDLISTA = ")
                     + literal(gUtil().AlineaDerecha(trimBlanks(lista), 4))
                     + QStringLiteral(" AND TIPOLISTA = 'C'"));
    }

    // Queries 9 (the code fitted) and 10 (as typed).
    bool proveedor(const QString &codigo, const QString &cuenta)
    {
        return abrir(QStringLiteral("SELECT *, IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE "
                                    "CodigoArtProveedor = ")
                     + literal(codigo) + QStringLiteral(" AND CuentaProveedor = ")
                     + literal(trimBlanks(cuenta)));
    }

    static QString ajustado(const QString &codigo) { return gUtil().AlineaDerecha(codigo, 25); }

private:
    static QString literal(const QString &texto) { return DB_Dll::textLiteral(texto); }

    bool abrir(QString sentencia)
    {
        gDB_Dll().AbrirRecordset(sentencia, m_rs, std::nullopt,
                                 m_soloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic,
                                 m_soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic, -1,
                                 true);
        if (m_rs.state() != ado::adStateOpen)
            throw ado::Exception(3704, QStringLiteral("La operación no está permitida si el "
                                                      "objeto está cerrado."));
        if (m_rs.bof())
            return false;
        m_unidadBase = gUtil().TextoDeCampo(m_rs.value(QStringLiteral("UdBase")));
        return true;
    }

    ado::Recordset &m_rs;
    bool m_soloLectura;
    QString &m_unidadBase;
};

} // namespace

bool ExisteArticulo(QString &CodigoArticulo, ado::Recordset *rsArticulo, bool SoloLectura,
                    bool &BuscaTalCual, QString &DescripcionArticulo,
                    const QString &CuentaProveedor, QString &UnidadBase,
                    const QString &ListaProveedor, double &Cantidad, text::Currency &,
                    QString &NumeroLote, const QString &TipoComprobante,
                    int &AvisoUnidadNegocio)
{
    if (trimBlanks(CodigoArticulo).isEmpty())
        return false;
    Steps steps(QStringLiteral("ExisteArticulo"), Steps::RetryIgnore);
    ado::Recordset rs = rsArticulo ? *rsArticulo : ado::Recordset();
    Consultas consultas(rs, SoloLectura, UnidadBase);
    const bool mantenimiento = lookup::programaEn(lookup::programasFamilia().mantenimientoArticulos);
    bool encontrado = false;
    bool comoProveedor = false;
    bool escala = true;

    steps.run([&] {
        UnidadBase.clear();
        if (CodigoArticulo.size() <= 3)
            BuscaTalCual = false;
    });
    steps.run([&] {
        const qsizetype asterisco = CodigoArticulo.indexOf(u'*');
        if (CodigoArticulo.size() < 3 || asterisco < 0 || mantenimiento)
            return;
        const text::Currency cantidad = gUtil().TextoAImporte(CodigoArticulo.left(asterisco));
        Cantidad = cantidad.toDouble();
        if (cantidad != text::Currency()) {
            CodigoArticulo = trimBlanks(CodigoArticulo.mid(asterisco + 1));
            escala = false;
        }
    });
    steps.run([&] {
        if (!(gAsignaLoteING || gAsignaLoteINGOP) || CodigoArticulo.size() < 3 || mantenimiento)
            return;
        const qsizetype p = CodigoArticulo.indexOf(u'A', 0, Qt::CaseInsensitive);
        if (p < 0)
            return;
        const QString antes = CodigoArticulo.left(p);
        const QString despues = CodigoArticulo.mid(p + 1);
        if (esNumerico(antes) && esNumerico(despues)) {
            NumeroLote = trimBlanks(antes);
            CodigoArticulo = trimBlanks(despues);
        } else if (p == 0 && esNumerico(despues)) {
            NumeroLote.clear();
            CodigoArticulo = trimBlanks(despues);
        }
    });
    steps.run([&] {
        if (BuscaTalCual)
            encontrado = consultas.articulo(1, CodigoArticulo)
                || consultas.articulo(2, CodigoArticulo);
    });
    steps.run([&] {
        if (encontrado || !escala)
            return;
        const QString &c = CodigoArticulo;
        for (const QChar marca : {u'.', u'/', u'$', u'*'}) {
            if (c.contains(marca))
                return;
        }
        if (c.indexOf(u'-', 1) >= 0 || !c.startsWith(u'-') || !esNumerico(c))
            return;
        const qsizetype largo = trimBlanks(c).size();
        if ((largo == 13 && c.startsWith(QStringLiteral("-0")))
            || (c.size() == 14 && c.startsWith(QStringLiteral("-2")) && largo >= 13))
            CodigoArticulo = c.mid(1);
    });
    steps.run([&] {
        if (encontrado)
            return;
        const QList<int> orden = BuscaTalCual ? QList<int>{2, 3, 4, 5, 6, 7, 1}
                                              : QList<int>{1, 2, 3, 4, 5, 6, 7};
        for (int consulta : orden) {
            if (consultas.articulo(consulta, CodigoArticulo)) {
                encontrado = true;
                return;
            }
        }
    });
    steps.run([&] {
        if (encontrado || trimBlanks(CuentaProveedor).isEmpty())
            return;
        // The supplier's code as typed, before a price list names the article.
        const QString tipeado = CodigoArticulo;
        if (!trimBlanks(ListaProveedor).isEmpty()) {
            if (consultas.listaProveedor(CodigoArticulo, ListaProveedor)) {
                CodigoArticulo = gUtil().TextoDeCampo(rs.value(QStringLiteral("IdArticulo")));
                encontrado = consultas.articulo(1, CodigoArticulo);
            } else {
                encontrado = consultas.proveedor(Consultas::ajustado(CodigoArticulo),
                                                 CuentaProveedor);
            }
        } else {
            encontrado = consultas.proveedor(Consultas::ajustado(CodigoArticulo),
                                             CuentaProveedor);
        }
        if (!encontrado && tipeado.contains(u'.')) {
            encontrado = consultas.proveedor(trimBlanks(tipeado), CuentaProveedor);
            comoProveedor = encontrado;
            if (encontrado)
                CodigoArticulo = tipeado;
        }
    });
    steps.run([&] {
        if (encontrado && !comoProveedor)
            CodigoArticulo = gUtil().TextoDeCampo(rs.value(QStringLiteral("IdArticulo")));
    });
    steps.run([&] {
        if (rsArticulo)
            *rsArticulo = rs;
        if (rs.state() == ado::adStateOpen && !rs.bof() && !rs.eof())
            DescripcionArticulo = gUtil().TextoDeCampo(rs.value(QStringLiteral("Descripcion")));
    });
    steps.run([&] {
        if (!encontrado || !gRazonSocialPorUneg
            || !lookup::programaEn(lookup::programasFamilia().ventas))
            return;
        for (const char *exento : {"FP", "NCFP", "NP"}) {
            if (TipoComprobante.compare(QLatin1String(exento), Qt::CaseInsensitive) == 0)
                return;
        }
        const QVariant tipo = rs.value(QStringLiteral("idTipo"));
        if (tipo.isNull()
            || gUtil().TextoDeCampo(tipo).compare(gUNegocio, Qt::CaseInsensitive) == 0)
            return;
        if (AvisoUnidadNegocio == 0) {
            ui::msgBox(QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a "
                                      "la seleccionada"),
                       ui::OkOnly, QGuiApplication::applicationName());
            encontrado = false;
        } else if (AvisoUnidadNegocio == 1) {
            AvisoUnidadNegocio = 2;
        }
    });
    if (steps.left())
        return false;
    return encontrado;
}
