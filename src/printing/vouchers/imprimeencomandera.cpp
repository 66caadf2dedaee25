#include "printing/vouchers/imprimeencomandera.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "platform/serial/serialport.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "printing/vouchers/comanderas.h"
#include "printing/vouchers/instalacionimpresion.h"
#include "settings/config.h"
#include "settings/globals.h"

#include <QDateTime>
#include <QList>
#include <QStringEncoder>

namespace {

constexpr char Esc = 27;
constexpr char Gs = 29;
constexpr int AnchoItem = 33;
constexpr int PiezaDescripcion = 27;

QByteArray ansi(const QString &texto)
{
    QStringEncoder encoder("windows-1252");
    return QByteArray(encoder.encode(texto));
}

QByteArray estilo(int modo, int justificacion)
{
    return QByteArray() + Esc + '!' + char(modo) + '\r' + Esc + 'a' + char(justificacion);
}

QByteArray linea(const QString &texto = QString())
{
    return ansi(texto) + '\n';
}

QString numero(text::Currency valor)
{
    return text::regional().formatNumber(valor, 2, false);
}

// The port lives for the run, as the family's hidden holder window kept its serial control.
serial::SerialPort &puertoComandera()
{
    static serial::SerialPort puerto;
    return puerto;
}

struct Item
{
    QString descripcion;
    QVariant cantidad, preparada, aFacturar, importe, talle;
};

text::Currency monto(const QVariant &valor)
{
    return valor.isNull() ? text::Currency() : text::Currency::fromVariant(valor);
}

class TicketComandera
{
public:
    TicketComandera(const QString &tc, const QString &id, const QString &destino, bool cocina,
                    bool barra)
        : m_tc(tc)
        , m_id(id)
        , m_destino(destino)
        , m_cocina(cocina)
        , m_barra(barra)
        , m_pasos(QStringLiteral("ImprimeEnComandera"), Steps::RetryIgnore)
    {}

    void imprime()
    {
        QString nombre = m_destino;
        nombre.replace(QStringLiteral("Comandera :"), QString(), Qt::CaseInsensitive);
        nombre = trimBlanks(nombre);
        bool encontrada = false;
        BuscaComandera(encontrada, nombre);
        if (!encontrada) {
            ui::msgBox(QStringLiteral("No se ha configurado una comandera en este equipo, "
                                      "verifiquelo y vuelva a intentarlo!!!"),
                       ui::Critical, QStringLiteral("Aviso al operador!!! - 7"));
            return;
        }
        m_reg = gRegComandera;
        serial::SerialPort &puerto = puertoComandera();
        m_pasos.run([&] {
            QString texto = m_reg.Puerto;
            texto.replace(QStringLiteral("COM"), QString(), Qt::CaseInsensitive);
            bool ok = false;
            const int n = trimBlanks(texto).toInt(&ok);
            if (!ok)
                runtimeerror::raise(runtimeerror::TypeMismatch, m_reg.Puerto);
            puerto.setDevice(instalacionImpresion::dispositivoPuerto(n));
        });
        if (m_pasos.left())
            return;
        if (!puerto.open()) {
            ui::msgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (")
                           + m_reg.Puerto.leftJustified(5, u' ', true)
                           + QStringLiteral(") verifiquelo y vuelva a intentarlo. EL "
                                            "COMPROBANTE NO SE HA IMPRESO"),
                       ui::Critical, QStringLiteral("Aviso al operador!!"));
            return;
        }
        m_pasos.run([&] { leeEncabezado(); });
        m_pasos.run([&] { leeItems(); });
        for (const QByteArray &pieza : piezas()) {
            m_pasos.run([&] {
                if (!puerto.write(pieza))
                    runtimeerror::raise(runtimeerror::PathFileAccess, puerto.errorText());
            });
            if (m_pasos.left())
                break;
        }
        puerto.close();
    }

private:
    bool apartado() const { return !m_cocina && !m_barra; }

    void leeEncabezado()
    {
        ado::Recordset rs;
        gDB_Dll().AbrirRecordset(
            QStringLiteral("SELECT transporte, IdVendedor, nombre, Importe FROM V_MV_CPTE "
                           "with(nolock) WHERE TC = ")
                + DB_Dll::textLiteral(m_tc) + QStringLiteral(" AND IDCOMPROBANTE = ")
                + DB_Dll::textLiteral(m_id),
            rs);
        if (rs.eof()) {
            gDB_Dll().CierraRecordset(rs);
            runtimeerror::raise(3021);
        }
        m_mesa = trimBlanks(gUtil().TextoDeCampo(rs.field(QStringLiteral("transporte"))));
        m_cliente = trimBlanks(gUtil().TextoDeCampo(rs.field(QStringLiteral("nombre"))));
        m_total = monto(rs.field(QStringLiteral("Importe")).value());
        const QString vendedor =
            trimBlanks(gUtil().TextoDeCampo(rs.field(QStringLiteral("IdVendedor"))));
        gDB_Dll().CierraRecordset(rs);
        m_mozo = gDB_Dll()
                     .DatosTabla(QStringLiteral("V_TA_VENDEDORES"), vendedor,
                                 QStringLiteral("NOMBRE"), QStringLiteral("IdVendedor"),
                                 ado::adBSTR, QString(), true, false)
                     .toString();
    }

    void leeItems()
    {
        ado::Recordset rs;
        gDB_Dll().AbrirRecordset(
            QStringLiteral("SELECT i.DESCRIPCION, i.CANTIDAD, i.Cantidadpreparada, "
                           "i.CANTIDADAFACTURAR, i.IMPORTE, a.Pesable, a.talledefault FROM "
                           "V_MV_CPTEINSUMOS i with(nolock) LEFT OUTER JOIN dbo.V_MA_ARTICULOS a "
                           "with(nolock) ON i.IDARTICULO = a.IDARTICULO WHERE i.TC = ")
                + DB_Dll::textLiteral(m_tc) + QStringLiteral(" AND i.IDCOMPROBANTE = ")
                + DB_Dll::textLiteral(m_id) + QStringLiteral(" ORDER BY i.ID"),
            rs);
        m_items.clear();
        while (!rs.eof()) {
            m_items.append({gUtil().TextoDeCampo(rs.field(QStringLiteral("DESCRIPCION"))),
                            rs.field(QStringLiteral("CANTIDAD")).value(),
                            rs.field(QStringLiteral("Cantidadpreparada")).value(),
                            rs.field(QStringLiteral("CANTIDADAFACTURAR")).value(),
                            rs.field(QStringLiteral("IMPORTE")).value(),
                            rs.field(QStringLiteral("talledefault")).value()});
            rs.moveNext();
        }
        gDB_Dll().CierraRecordset(rs);
    }

    QList<QByteArray> piezas() const
    {
        QList<QByteArray> p;
        if (RegComandera::activo(m_reg.ImprimeTexto1)) {
            const QString texto = trimBlanks(m_reg.Texto1);
            p << estilo(32, 1) << linea(texto.isEmpty() ? Cfg(QStringLiteral("NOMBRE")) : texto);
        }
        if (RegComandera::activo(m_reg.ImprimeTexto2)) {
            QString texto = trimBlanks(m_reg.Texto2);
            if (texto.isEmpty())
                texto = Cfg(QStringLiteral("CALLE")) + u' ' + Cfg(QStringLiteral("NUMERO"))
                    + QStringLiteral(" - ") + Cfg(QStringLiteral("LOCALIDAD"));
            p << estilo(0, 1) << linea(texto);
        }
        const QDateTime ahora = QDateTime::currentDateTime();
        p << estilo(0, 2) << linea()
          << linea(ahora.toString(QStringLiteral("dd/MM/yy")) + u' '
                   + ahora.toString(QStringLiteral("HH:mm")))
          << linea(QStringLiteral("MESA:") + m_mesa + QStringLiteral("  Mozo:")
                   + trimBlanks(gUtil().AjustaTexto(m_mozo, 15)));
        if (RegComandera::activo(m_reg.ImprimeComprobante))
            p << estilo(0, 2) << linea(m_tc + u' ' + m_id);
        if (RegComandera::activo(m_reg.ImprimeCliente))
            p << estilo(0, 0) << linea(m_cliente) << linea() << linea();
        for (const Item &item : m_items)
            lineasItem(item, p);
        p << linea() << linea() << estilo(32, 2);
        if (apartado())
            p << linea(QStringLiteral("TOTAL $") + gUtil().AjustaImporte(numero(m_total), 9));
        else
            p << linea();
        p << linea();
        if (m_cocina)
            p << linea(QStringLiteral("** COCINA **"));
        if (m_barra)
            p << linea(QStringLiteral("** BARRA **"));
        p << linea() << linea();
        if (RegComandera::activo(m_reg.ImprimePie) && apartado())
            p << estilo(0, 1) << linea(trimBlanks(m_reg.TextoPie));
        p << linea() << linea() << linea() << (QByteArray() + Gs + 'V' + char(0));
        return p;
    }

    void lineasItem(const Item &item, QList<QByteArray> &p) const
    {
        text::Currency cantidad = monto(item.cantidad);
        const QString talle = item.talle.isNull() ? QString() : item.talle.toString();
        if (m_cocina) {
            cantidad = monto(item.cantidad) - monto(item.preparada);
            if (cantidad == text::Currency() || !talle.contains(u'C', Qt::CaseInsensitive))
                return;
        }
        if (m_barra) {
            cantidad = monto(item.cantidad) - monto(item.aFacturar);
            if (cantidad == text::Currency() || !talle.contains(u'B', Qt::CaseInsensitive))
                return;
        }
        // A weighable article prints the quantity it was sold in, as any other.
        const text::Currency unitario = monto(item.importe);
        const text::Currency importe = (unitario * cantidad).rounded(2);
        const bool aparte = RegComandera::activo(m_reg.CantidadAparte);
        if (aparte)
            p << estilo(0, 0);
        if (apartado()) {
            const QString precio = u'[' + numero(cantidad) + QStringLiteral(" X $ ")
                + numero(unitario) + u']';
            if (aparte)
                p << linea(precio) << linea(FmtImporteComandera(item.descripcion, importe, AnchoItem));
            else
                p << linea(FmtImporteComandera(precio + u' ' + item.descripcion, importe,
                                               AnchoItem));
            return;
        }
        const QString &d = item.descripcion;
        p << linea(numero(cantidad) + QStringLiteral("  ") + d.mid(0, PiezaDescripcion));
        if (d.size() > PiezaDescripcion)
            p << linea(QStringLiteral("      ") + d.mid(PiezaDescripcion, PiezaDescripcion));
        if (d.size() > 2 * PiezaDescripcion)
            p << linea(QStringLiteral("      ")
                       + d.mid(2 * PiezaDescripcion, PiezaDescripcion));
    }

    QString m_tc, m_id, m_destino;
    bool m_cocina, m_barra;
    Steps m_pasos;
    RegComandera m_reg;
    QString m_mesa, m_cliente, m_mozo;
    text::Currency m_total;
    QList<Item> m_items;
};

} // namespace

void ImprimeEnComandera(const QString &TC, const QString &IdComprobante, const QString &Destino,
                        bool Cocina, bool Barra)
{
    TicketComandera(TC, IdComprobante, Destino, Cocina, Barra).imprime();
}

QString FmtImporteComandera(const QString &Texto, text::Currency Importe, int Ancho)
{
    return gUtil().AjustaTexto(Texto.left(Ancho - 9), Ancho - 9) + QStringLiteral("$ ")
        + gUtil().AjustaImporte(numero(Importe), 7);
}
