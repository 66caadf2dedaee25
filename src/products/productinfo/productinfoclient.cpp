#include "products/productinfo/productinfoclient.h"

#include "platform/ado/exception.h"
#include "products/json/jsondictionary.h"
#include "products/json/jsonlist.h"
#include "products/json/jsonreader.h"
#include "products/json/jsontext.h"
#include "products/productinfo/urlutility.h"
#include "errors/runtimeerror.h"

#include <QFile>

#include <limits>

namespace {

// A member read as text: absent reads as "", Null fails.
QString requiredText(const JsonValue &value)
{
    if (value.isNull())
        runtimeerror::raise(runtimeerror::InvalidUseOfNull);
    return jsonTextForm(value);
}

// A member read as text where Null counts as absent.
QString optionalText(const JsonValue &value)
{
    return value.isNull() ? QString() : jsonTextForm(value);
}

const JsonDictionary &requiredObject(const JsonValue &value)
{
    const JsonDictionary *d = value.dictionary();
    if (!d)
        runtimeerror::raise(runtimeerror::ObjectRequired);
    return *d;
}

ScaledDecimal numberOf(const JsonValue &value)
{
    switch (value.kind()) {
    case JsonValue::Kind::Empty:
        return ScaledDecimal();
    case JsonValue::Kind::Number:
        return value.number();
    case JsonValue::Kind::Null:
        runtimeerror::raise(runtimeerror::InvalidUseOfNull);
    case JsonValue::Kind::Boolean:
        return ScaledDecimal::fromInteger(value.boolean() ? -1 : 0);
    case JsonValue::Kind::Text: {
        ScaledDecimal number;
        if (ScaledDecimal::parse(value.text().trimmed(), number)
            != ScaledDecimal::ParseStatus::Ok)
            runtimeerror::raise(runtimeerror::TypeMismatch);
        return number;
    }
    default:
        runtimeerror::raise(runtimeerror::TypeMismatch);
    }
}

bool booleanOf(const JsonValue &value)
{
    if (value.isBoolean())
        return value.boolean();
    return !numberOf(value).isZero();
}

// "yyyy-mm-dd" in the first ten characters; anything after them is ignored.
QDate dateOf(const JsonValue &value)
{
    const QString text = requiredText(value);
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    const int year = text.mid(0, 4).toInt(&okYear);
    const int month = text.mid(5, 2).toInt(&okMonth);
    const int day = text.mid(8, 2).toInt(&okDay);
    const QDate date(year, month, day);
    if (!okYear || !okMonth || !okDay || !date.isValid())
        runtimeerror::raise(runtimeerror::TypeMismatch);
    return date;
}

ProductPrice priceOf(const JsonValue &element)
{
    const JsonDictionary &item = requiredObject(element);
    ProductPrice price;
    price.commerce = requiredText(item.value(QStringLiteral("commerce")));
    price.url = requiredText(item.value(QStringLiteral("url")));
    price.priceDate = dateOf(item.value(QStringLiteral("priceDate")));
    price.isAvailable = booleanOf(item.value(QStringLiteral("isAvailable")));
    const auto quantity = numberOf(item.value(QStringLiteral("availableQuantity"))).toScaled(0);
    if (!quantity || *quantity < std::numeric_limits<qint32>::min()
        || *quantity > std::numeric_limits<qint32>::max())
        runtimeerror::raise(runtimeerror::Overflow);
    price.availableQuantity = qint32(*quantity);
    const auto price4 = numberOf(item.value(QStringLiteral("currentPrice")))
                            .toScaled(text::Currency::Decimals);
    if (!price4)
        runtimeerror::raise(runtimeerror::Overflow);
    price.currentPrice = text::Currency::fromRaw(*price4);
    return price;
}

} // namespace

QString ProductInfoClient::address(const QString &path, const QString &item) const
{
    return URL_SERVICE + path + urlutility::pathSegment(item) + QStringLiteral("?ApiKey=")
           + urlutility::queryValue(API_KEY);
}

QString ProductInfoClient::withoutKey(QString text) const
{
    if (API_KEY.isEmpty())
        return text;
    text.replace(API_KEY, QStringLiteral("***"));
    text.replace(urlutility::queryValue(API_KEY), QStringLiteral("***"));
    return text;
}

bool ProductInfoClient::GetProductInfo(const QString &ean)
{
    ErrMessage.clear();
    try {
        const http::Response response
            = http::get(address(QStringLiteral("/ProductInfo/"), ean), Timeouts);
        if (!response.completed) {
            ErrMessage = withoutKey(response.error);
            return false;
        }
        if (response.status != 200) {
            ErrMessage = QStringLiteral("HTTP Status = ") + QString::number(response.status);
            return false;
        }
        const QString body = QString::fromUtf8(response.body);
        if (body.contains(QLatin1StringView("{\"data\":"), Qt::CaseInsensitive))
            return readProductData(body);
        if (body.contains(QLatin1StringView("{\"error\":"), Qt::CaseInsensitive))
            readErrorAnswer(body);
        else
            ErrMessage = withoutKey(body);
        return false;
    } catch (const ado::Exception &e) {
        ErrMessage = withoutKey(e.description());
        return false;
    }
}

bool ProductInfoClient::readProductData(const QString &body)
{
    const JsonValue answer = JsonDecodifica(body);
    if (answer.isEmpty()) {
        ErrMessage = QStringLiteral("Error parsing JSON");
        return false;
    }
    const JsonDictionary &data = requiredObject(answer.member(QStringLiteral("data")));
    Description = requiredText(data.value(QStringLiteral("description")));
    ImageLinkToDownload = optionalText(data.value(QStringLiteral("imageLinkToDownload")));
    ImageName = optionalText(data.value(QStringLiteral("imageName")));
    DescriptionBrand = optionalText(data.value(QStringLiteral("descriptionBrand")));
    DescriptionUnitOfMeasurement
        = optionalText(data.value(QStringLiteral("descriptionUnitOfMeasurement")));
    const JsonList *prices = data.value(QStringLiteral("prices")).list();
    if (!prices)
        runtimeerror::raise(runtimeerror::ObjectRequired);
    ProductPrices.clear();
    for (int i = 1; i <= prices->count(); ++i)
        ProductPrices.append(priceOf(prices->item(i)));
    return true;
}

void ProductInfoClient::readErrorAnswer(const QString &body)
{
    const JsonValue answer = JsonDecodifica(body);
    const JsonDictionary &error = requiredObject(answer.member(QStringLiteral("error")));
    const QString message = requiredText(error.value(QStringLiteral("message")));
    if (message.compare(QLatin1StringView("BARCODE NOT FOUND"), Qt::CaseInsensitive) == 0)
        ErrMessage = QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service");
    else if (message.trimmed().isEmpty())
        ErrMessage = withoutKey(body);
    else
        ErrMessage = withoutKey(message);
}

bool ProductInfoClient::DownloadProductImage(const QString &ean, const QString &Filename,
                                             QString &ErrMessage,
                                             const std::optional<QString> &Format)
{
    QString url = address(QStringLiteral("/ProductImage/"), ean);
    if (Format)
        url += QStringLiteral("&format=JPG");
    return download(url, Filename, ErrMessage);
}

bool ProductInfoClient::DownloadCommerceFavIcon(const QString &commerce, const QString &Filename,
                                                QString &ErrMessage,
                                                const std::optional<QString> &Format)
{
    QString url = address(QStringLiteral("/CommerceFavIcon/"), commerce);
    if (Format)
        url += QStringLiteral("&format=ICO");
    if (url.size() > urlutility::MaxUrlLength) {
        ErrMessage = QStringLiteral("URL parameter too long");
        QFile::remove(Filename);
        return false;
    }
    return download(url, Filename, ErrMessage);
}

bool ProductInfoClient::download(const QString &url, const QString &Filename,
                                 QString &ErrMessage)
{
    ErrMessage.clear();
    const http::Response response = http::getToFile(url, Filename, Timeouts);
    if (response.completed && response.status == 200)
        return true;
    // The caller takes a file under that name for a good download.
    QFile::remove(Filename);
    if (response.completed)
        ErrMessage = QStringLiteral("HTTP Status: ") + QString::number(response.status);
    else
        ErrMessage = withoutKey(response.error);
    return false;
}
