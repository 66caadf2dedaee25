#include "platform/http/http.h"
#include "products/productinfo/productinfoclient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("Clave+Secreta/42");

class ProductInfoClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        peer = new QProcess;
        peer->start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KQ_PRODUCTINFO_PEER)});
        ASSERT_TRUE(peer->waitForStarted(5000));
        ASSERT_TRUE(peer->waitForReadyRead(10000));
        const int port = peer->readLine().trimmed().toInt();
        ASSERT_GT(port, 0);
        origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    }
    static void TearDownTestSuite()
    {
        peer->kill();
        peer->waitForFinished(5000);
        delete peer;
        peer = nullptr;
    }

    void SetUp() override
    {
        client.URL_SERVICE = origin + QStringLiteral("/api/v1");
        client.API_KEY = key;
        ASSERT_TRUE(folder.isValid());
    }

    // The request paths the peer received, in order.
    static QStringList received()
    {
        const http::Response r = http::get(origin + QStringLiteral("/requests"));
        QStringList paths;
        for (const QJsonValue &v : QJsonDocument::fromJson(r.body).array())
            paths.append(v.toString());
        return paths;
    }
    QString file(const QString &name) const { return folder.filePath(name); }
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files); }

    static inline QProcess *peer = nullptr;
    static inline QString origin;
    ProductInfoClient client;
    QTemporaryDir folder;
};

TEST_F(ProductInfoClientTest, successFillsEveryMemberAndThePriceList)
{
    ASSERT_TRUE(client.GetProductInfo(QStringLiteral("7790001"))) << qPrintable(client.ErrMessage);
    EXPECT_EQ(client.ErrMessage, QString());
    EXPECT_EQ(client.Description, u"Yerba Mate 1 kg");
    EXPECT_EQ(client.ImageLinkToDownload, u"http://img/7790001.png");
    EXPECT_EQ(client.ImageName, u"7790001.png");
    EXPECT_EQ(client.DescriptionBrand, QString()); // null
    EXPECT_EQ(client.DescriptionUnitOfMeasurement, u"KILOGRAMO");
    ASSERT_EQ(client.ProductPrices.size(), 3);

    const ProductPrice &norte = client.ProductPrices[0];
    EXPECT_EQ(norte.commerce, u"Norte");
    EXPECT_EQ(norte.priceDate, QDate(2024, 5, 1));
    EXPECT_TRUE(norte.isAvailable);
    EXPECT_EQ(norte.availableQuantity, 2);                    // 2.5, halves to even
    EXPECT_EQ(norte.currentPrice.raw(), 12345678);            // 1234.56785
    EXPECT_EQ(norte.url, u"https://norte/1");
    EXPECT_EQ(client.ProductPrices[1].availableQuantity, 4);  // 3.5
    EXPECT_EQ(client.ProductPrices[1].currentPrice.raw(), 1000000); // 99.99995
    EXPECT_FALSE(client.ProductPrices[1].isAvailable);

    const ProductPrice &bare = client.ProductPrices[2];
    EXPECT_EQ(bare.priceDate, QDate(2024, 12, 31));
    EXPECT_FALSE(bare.isAvailable);
    EXPECT_EQ(bare.availableQuantity, 0);
    EXPECT_EQ(bare.currentPrice.raw(), 0);
    EXPECT_EQ(bare.url, QString());

    EXPECT_EQ(received().last(),
              u"/api/v1/ProductInfo/7790001?ApiKey=Clave%2BSecreta%2F42");
}

TEST_F(ProductInfoClientTest, failuresLeaveTheirTextInErrMessage)
{
    struct Case
    {
        const char *ean;
        QString message;
    };
    const Case cases[] = {
        {"notfound", "No se ha encontrado el CODIGO de BARRAS en nuestro web service"},
        {"othererror", "cuota agotada"},
        {"emptymessage", R"({"error":{"message":"  "}})"},
        {"boom", "HTTP Status = 500"},
        {"badjson", "Error parsing JSON"},
        {"spaced", R"({ "data":{"description":"x","prices":[]}})"},
        {"noprices", "Se requiere un objeto"},
        {"nulldescription", "Uso no válido de Null"},
        {"baddate", "No coinciden los tipos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ean);
        EXPECT_FALSE(client.GetProductInfo(QString::fromLatin1(c.ean)));
        EXPECT_EQ(client.ErrMessage, c.message);
    }
}

TEST_F(ProductInfoClientTest, aFailedCallKeepsTheEarlierProduct)
{
    ASSERT_TRUE(client.GetProductInfo(QStringLiteral("7790001")));
    EXPECT_FALSE(client.GetProductInfo(QStringLiteral("boom")));
    EXPECT_EQ(client.Description, u"Yerba Mate 1 kg");
    EXPECT_EQ(client.ProductPrices.size(), 3);
}

TEST_F(ProductInfoClientTest, theBarcodeTravelsAsOneEscapedSegment)
{
    ASSERT_TRUE(client.GetProductInfo(QStringLiteral("12/3?x#"))) << qPrintable(client.ErrMessage);
    EXPECT_EQ(client.Description, u"raro");
    EXPECT_TRUE(client.ProductPrices.isEmpty());
    EXPECT_EQ(received().last(), u"/api/v1/ProductInfo/12%2F3%3Fx%23?ApiKey=Clave%2BSecreta%2F42");

    const QString icon = file(QStringLiteral("icon.ico"));
    QString error;
    ASSERT_TRUE(client.DownloadCommerceFavIcon(QStringLiteral("Super Norte & Cía"), icon, error,
                                               QStringLiteral("ICO")));
    EXPECT_EQ(received().last(), u"/api/v1/CommerceFavIcon/Super%20Norte%20%26%20C%C3%ADa"
                                 u"?ApiKey=Clave%2BSecreta%2F42&format=ICO");
    EXPECT_EQ(QFileInfo(icon).size(), 22);
}

TEST_F(ProductInfoClientTest, theKeyNeverAppearsInAFailureText)
{
    EXPECT_FALSE(client.GetProductInfo(QStringLiteral("echo")));
    EXPECT_TRUE(client.ErrMessage.startsWith(u"pedido: /api/v1/ProductInfo/echo?ApiKey="));
    EXPECT_FALSE(client.ErrMessage.contains(u"Secreta")) << qPrintable(client.ErrMessage);

    client.URL_SERVICE = QStringLiteral("http://127.0.0.1:1/Clave+Secreta/42");
    EXPECT_FALSE(client.GetProductInfo(QStringLiteral("1")));
    EXPECT_FALSE(client.ErrMessage.isEmpty());
    EXPECT_FALSE(client.ErrMessage.contains(u"Secreta")) << qPrintable(client.ErrMessage);
}

TEST_F(ProductInfoClientTest, silentAndClosedPeersFailWithinTheTimeOuts)
{
    client.Timeouts.connectTimeoutMs = 1000;
    client.Timeouts.totalTimeoutMs = 1500;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(client.GetProductInfo(QStringLiteral("silent")));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(client.ErrMessage.isEmpty());

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    client.URL_SERVICE = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port);
    timer.restart();
    EXPECT_FALSE(client.GetProductInfo(QStringLiteral("7790001")));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(client.ErrMessage.isEmpty());
}

TEST_F(ProductInfoClientTest, downloadsReplaceTheFileOnlyAfterAWhole200)
{
    const QString picture = file(QStringLiteral("7790001.jpg"));
    QString error = QStringLiteral("old text");
    ASSERT_TRUE(client.DownloadProductImage(QStringLiteral("7790001"), picture, error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(QImage(picture).size(), QSize(1, 1));
    EXPECT_TRUE(received().last().endsWith(u"?ApiKey=Clave%2BSecreta%2F42"));
    ASSERT_TRUE(client.DownloadProductImage(QStringLiteral("7790001"), picture, error,
                                            QStringLiteral("x")));
    EXPECT_TRUE(received().last().endsWith(u"?ApiKey=Clave%2BSecreta%2F42&format=JPG"));

    // A 404 and an answer cut short by the time-out leave no file under that name, not even
    // the earlier one, and no temporary file beside it.
    EXPECT_FALSE(client.DownloadProductImage(QStringLiteral("missing"), picture, error));
    EXPECT_EQ(error, u"HTTP Status: 404");
    EXPECT_EQ(filesInFolder(), QStringList());

    QFile earlier(picture);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    client.Timeouts.totalTimeoutMs = 1000;
    EXPECT_FALSE(client.DownloadProductImage(QStringLiteral("stalls"), picture, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(filesInFolder(), QStringList());

    EXPECT_FALSE(client.DownloadProductImage(QStringLiteral("7790001"),
                                             file(QStringLiteral("no/such/folder.jpg")), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ProductInfoClientTest, anOverlongIconAddressIsNotRequested)
{
    const int before = int(received().size());
    QString error;
    EXPECT_FALSE(client.DownloadCommerceFavIcon(QString(2100, u'n'), file(QStringLiteral("i.ico")),
                                                error));
    EXPECT_EQ(error, u"URL parameter too long");
    EXPECT_EQ(received().size(), before);
}

} // namespace

namespace {

// An answer longer than the limit is refused, whether its length is announced or not; the
// same answer under a higher limit is read.
TEST_F(ProductInfoClientTest, anAnswerPastTheSizeLimitIsRefused)
{
    for (const char *barcode : {"huge", "hugestream"}) {
        SCOPED_TRACE(barcode);
        client.Timeouts.maxBodyBytes = 1024 * 1024;
        EXPECT_FALSE(client.GetProductInfo(QLatin1String(barcode)));
        EXPECT_EQ(client.ErrMessage,
                  u"La respuesta supera el tamaño máximo de 1048576 bytes");
        client.Timeouts.maxBodyBytes = 4 * 1024 * 1024;
        EXPECT_TRUE(client.GetProductInfo(QLatin1String(barcode))) << qPrintable(client.ErrMessage);
        EXPECT_EQ(client.Description.size(), 3000000);
    }
}

} // namespace
