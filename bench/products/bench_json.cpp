// Reads a 10 MB product-info answer of 20,000 prices with JsonDecodifica (from the UTF-8 bytes,
// numbers as exact decimals) and with nlohmann::json::parse, best of several runs each. Then a
// malformed answer (an invalid Boolean every three characters) against a valid list of the
// same length, and against the malformed answer a tenth as long: what a fault costs, and
// whether the cost grows with the length alone.
#include "products/json/jsondictionary.h"
#include "products/json/jsonlist.h"
#include "products/json/jsonreader.h"

#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

std::string answer(int prices)
{
    std::string text = R"({"data":{"description":"Yerba mate con palo 1 kg",)"
                       R"("imageLinkToDownload":"http://img/7790001.png","imageName":"7790001.png",)"
                       R"("descriptionBrand":"Marca","descriptionUnitOfMeasurement":"KILOGRAMO",)"
                       R"("prices":[)";
    const std::string path(330, 'p');
    for (int i = 0; i < prices; ++i) {
        if (i)
            text += ',';
        const std::string n = std::to_string(i);
        text += R"({"commerce":"Comercio número )" + n
                + R"(","priceDate":"2024-05-01T10:00:00Z","isAvailable":true,)"
                + R"("availableQuantity":)" + n + R"(,"currentPrice":)" + n + R"(.56785,)"
                + R"("url":"https://tienda.example.com/)" + path + "/" + n + R"("})";
    }
    text += "]}}";
    return text;
}

// A list of about `length` characters of the same item over and over.
QString repeated(const QString &item, int length)
{
    QString text = QStringLiteral("[");
    while (text.size() < length)
        text += item + u',';
    text.back() = u']';
    return text;
}

template<typename F>
double bestMs(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = qMin(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    const int prices = 20000;
    const std::string text = answer(prices);
    size_t checkOurs = 0;
    size_t checkTheirs = 0;

    const double ours = bestMs(7, [&] {
        const QString body = QString::fromUtf8(text.data(), qsizetype(text.size()));
        const JsonValue tree = JsonDecodifica(body);
        checkOurs = size_t(tree.member(QStringLiteral("data"))
                               .member(QStringLiteral("prices")).list()->count());
    });
    const double theirs = bestMs(7, [&] {
        const nlohmann::json tree = nlohmann::json::parse(text);
        checkTheirs = tree["data"]["prices"].size();
    });
    if (checkOurs != size_t(prices) || checkTheirs != size_t(prices) || !JsonUltimosErrores().isEmpty()) {
        std::fprintf(stderr, "wrong result: %zu %zu\n", checkOurs, checkTheirs);
        return 1;
    }
    std::printf("JsonDecodifica %.1f MB, %d prices: %.1f ms; nlohmann::json::parse %.1f ms; "
                "ratio %.2f\n",
                double(text.size()) / 1e6, prices, ours, theirs, ours / theirs);

    const int length = 2000000;
    const QString large = repeated(QStringLiteral("fx"), length);
    const QString small = repeated(QStringLiteral("fx"), length / 10);
    const QString valid = repeated(QStringLiteral("12"), length);
    bool reported = true;
    const double largeMs = bestMs(7, [&] {
        JsonDecodifica(large);
        reported = reported && !JsonUltimosErrores().isEmpty();
    });
    const double smallMs = bestMs(7, [&] {
        JsonDecodifica(small);
        reported = reported && !JsonUltimosErrores().isEmpty();
    });
    const double validMs = bestMs(7, [&] { JsonDecodifica(valid); });
    if (!reported || !JsonUltimosErrores().isEmpty()) {
        std::fprintf(stderr, "wrong result: a fault unreported, or one in the valid list\n");
        return 1;
    }
    std::printf("JsonDecodifica, malformed list of %d characters: %.1f ms; a valid list as long "
                "%.1f ms; ratio %.2f\n",
                int(large.size()), largeMs, validMs, largeMs / validMs);
    std::printf("JsonDecodifica, malformed list of %d characters: %.1f ms; one a tenth as long "
                "%.1f ms; ratio %.1f\n",
                int(large.size()), largeMs, smallMs, largeMs / smallMs);
    return 0;
}
