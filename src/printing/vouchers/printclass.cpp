#include "printing/vouchers/printclass.h"

#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "printing/vouchers/printclass_seam.h"

namespace {

class ImpresionDeLaCorrida : public PrintClass
{
public:
    qint16 DestinoPantalla() const override { return gImpresion().DestinoPantalla(); }
    qint16 DestinoImpresora() const override { return gImpresion().DestinoImpresora(); }
    qint16 DestinoArchivo() const override { return gImpresion().DestinoArchivo(); }
    qint16 DestinoCorreo() const override { return gImpresion().DestinoCorreo(); }
    qint16 TipoDestino() const override { return gImpresion().TipoDestino(); }
    void setTipoDestino(qint16 codigo) override { gImpresion().setTipoDestino(codigo); }
    void Formulas(const QStringList &lista, int base) override
    {
        gImpresion().Formulas(lista, base);
    }
    void setDispositivoImpresora(const QString &nombre) override
    {
        gImpresion().setDispositivoImpresora(nombre);
    }
    void setNombreImpresora(const QString &nombre) override
    {
        gImpresion().setNombreImpresora(nombre);
    }
    void setComplementoImpresora(const QString &complemento) override
    {
        gImpresion().setComplementoImpresora(complemento);
    }
    void Opcion(const QString &nombre, const QVariant &valor) override
    {
        gImpresion().Opcion(nombre, valor);
    }
    void ImprimirReporte(const QString &reporte, const QStringList &sortFields,
                         const QString &formulaSeleccion, const QString &logon,
                         const QStringList &formulas, const QStringList &subreportes) override
    {
        gImpresion().ImprimirReporte(reporte, sortFields, formulaSeleccion, logon, formulas,
                                     subreportes);
    }
    bool ExisteReporte(const QString &reporte) const override
    {
        return gImpresion().ExisteReporte(reporte);
    }
    void setValorCierre(qint16 valor) override { gImpresion().setValorCierre(valor); }
};

PrintClass *&instalada()
{
    static PrintClass *clase = nullptr;
    return clase;
}

} // namespace

PrintClass &printClass()
{
    static ImpresionDeLaCorrida deLaCorrida;
    return instalada() ? *instalada() : deLaCorrida;
}

void setPrintClass(PrintClass *clase)
{
    instalada() = clase;
}
