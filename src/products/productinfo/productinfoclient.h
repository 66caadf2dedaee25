// Product data services (`products/productinfo`, no widgets): `JsonDecodifica` is a lenient
// one-pass reader (comments, parentheses, bare keys, missing commas) that reports each fault as
// a line of `JsonUltimosErrores` instead of stopping; failures inside it are held as a pending
// error number, never thrown, and a nesting of 256 ends in the stack-space line. Trees are
// `JsonValue`s: shared `JsonDictionary` (insertion order, exact keys, a hash index only past 12
// members) and `JsonList` (1-based); numbers are `ScaledDecimal` (96-bit mantissa in a 128-bit
// integer, scale 0..28, halves to even), so prices round as written. `cStringBuilder` keeps the
// family's byte-count arithmetic (chunks, 32-bit limits, error codes). `cJSONScript` asks
// through `ui::Dialogs`. `ProductInfoClient` is the unit the article form owns: barcodes and
// shop names travel as one escaped path segment (`urlutility::pathSegment`), the key is an
// escaped query value and is masked in every failure text, time-outs come from the settings
// `WS_PRODUCTINFO_CONNECT_TIMEOUT` and `WS_PRODUCTINFO_TIMEOUT` (`productInfoTimeouts()`), and a
// failed download leaves no file under the target name.

#pragma once

#include "platform/http/http.h"
#include "products/productinfo/productprice.h"

#include <QList>
#include <QString>

#include <optional>

// The client of the product-info web service: product data by barcode, the product's picture
// and the icon of a shop that lists a price. Requests are synchronous GETs with the time-outs
// in `Timeouts`. The barcode and the shop's name go into the address as one escaped path
// segment, and the access key never appears in a failure text.
class ProductInfoClient
{
public:
    // Base address without a trailing slash, and the access key; set before each call.
    QString URL_SERVICE;
    QString API_KEY;
    http::Options Timeouts;

    // From the last successful product-info answer.
    QString Description;
    QString ImageLinkToDownload;
    QString ImageName;
    QString DescriptionBrand;
    QString DescriptionUnitOfMeasurement;
    QList<ProductPrice> ProductPrices;
    // Why the last product-info call failed; "" after a success.
    QString ErrMessage;

    // True when the answer held product data, which then fills the members above.
    bool GetProductInfo(const QString &ean);
    // Write the file only after a whole 200 answer (a failed download leaves no file under
    // that name); ErrMessage receives the failure. A Format, whatever its value, asks for
    // "&format=JPG" and "&format=ICO".
    bool DownloadProductImage(const QString &ean, const QString &Filename, QString &ErrMessage,
                              const std::optional<QString> &Format = std::nullopt);
    bool DownloadCommerceFavIcon(const QString &commerce, const QString &Filename,
                                 QString &ErrMessage,
                                 const std::optional<QString> &Format = std::nullopt);

private:
    QString address(const QString &path, const QString &item) const;
    bool readProductData(const QString &body);
    void readErrorAnswer(const QString &body);
    bool download(const QString &url, const QString &Filename, QString &ErrMessage);
    QString withoutKey(QString text) const;
};
