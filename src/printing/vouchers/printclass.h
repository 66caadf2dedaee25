#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// What voucher printing asks of the report print class, in the class's own names. The run's
// class is gImpresion(); tests install another to see every call.
class PrintClass
{
public:
    virtual ~PrintClass() = default;

    virtual qint16 DestinoPantalla() const = 0;
    virtual qint16 DestinoImpresora() const = 0;
    virtual qint16 DestinoArchivo() const = 0;
    virtual qint16 DestinoCorreo() const = 0;
    virtual qint16 TipoDestino() const = 0;
    virtual void setTipoDestino(qint16 codigo) = 0;
    virtual void Formulas(const QStringList &lista, int base) = 0;
    virtual void setDispositivoImpresora(const QString &nombre) = 0;
    virtual void setNombreImpresora(const QString &nombre) = 0;
    virtual void setComplementoImpresora(const QString &complemento) = 0;
    virtual void Opcion(const QString &nombre, const QVariant &valor) = 0;
    // `formulas`: five slots, an empty one is absent; `subreportes`: three slots.
    virtual void ImprimirReporte(const QString &reporte, const QStringList &sortFields,
                                 const QString &formulaSeleccion, const QString &logon,
                                 const QStringList &formulas,
                                 const QStringList &subreportes) = 0;
    // Whether the report file is found (the directory look-up of the copy loop).
    virtual bool ExisteReporte(const QString &reporte) const = 0;
    virtual void setValorCierre(qint16 valor) = 0;
};

// The installed print class, or the run's gImpresion().
PrintClass &printClass();
