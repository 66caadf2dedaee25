// `platform/qr` — `qr::encode` draws a QR symbol with libqrencode into a `QImage`; `qr::TaxQr`
// is the voucher QR component: `crearArchivo()` names a PNG in the temporary folder (removed
// with the object) and `GenerarImagen(…)` writes the tax authority's published QR form into it
// ("https://www.afip.gob.ar/fe/qr/?p=" and the base64 of the JSON object, keys in the published
// order, digit texts written as JSON numbers) and returns that address, empty when no image was
// made. Tests read the image back with `zbarimg`.
// - The hop image → PNG file → blob → image is the print data's contract (the work table keeps
//   the picture as a blob read from a file), not an accident to shorten.

#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QTemporaryFile;

namespace qr {

// The QR of an electronic voucher in the tax authority's published form: the address
// "https://www.afip.gob.ar/fe/qr/?p=" followed by the base64 of a JSON object with the keys
// ver, fecha, cuit, ptoVta, tipoCmp, nroCmp, importe, moneda, ctz, tipoDocRec, nroDocRec,
// tipoCodAut and codAut, written as a PNG file. One object serves one voucher; its file is
// removed with it.
class TaxQr
{
public:
    TaxQr();
    ~TaxQr();
    TaxQr(const TaxQr &) = delete;
    TaxQr &operator=(const TaxQr &) = delete;

    // The path of the PNG file GenerarImagen writes (created empty in the temporary folder).
    QString crearArchivo();

    // Writes the image of the thirteen values into the file of crearArchivo and returns the
    // encoded address; empty when no image was produced. `importe` is the fixed-width text of
    // two decimals and `ctz` the integer 1 or the fixed-width text of six decimals, as the
    // voucher's print data write them; digit texts become JSON numbers.
    QString GenerarImagen(const QVariant &ver, const QVariant &fecha, const QVariant &cuit,
                          const QVariant &ptoVta, const QVariant &tipoCmp,
                          const QVariant &nroCmp, const QVariant &importe,
                          const QVariant &moneda, const QVariant &ctz,
                          const QVariant &tipoDocRec, const QVariant &nroDocRec,
                          const QVariant &tipoCodAut, const QVariant &codAut);

    // The JSON object of the thirteen values, keys in the published order.
    static QByteArray contenido(const QVariant &ver, const QVariant &fecha, const QVariant &cuit,
                                const QVariant &ptoVta, const QVariant &tipoCmp,
                                const QVariant &nroCmp, const QVariant &importe,
                                const QVariant &moneda, const QVariant &ctz,
                                const QVariant &tipoDocRec, const QVariant &nroDocRec,
                                const QVariant &tipoCodAut, const QVariant &codAut);

private:
    std::unique_ptr<QTemporaryFile> m_archivo;
};

} // namespace qr
