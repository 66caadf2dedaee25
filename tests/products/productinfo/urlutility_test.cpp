#include "platform/ado/exception.h"
#include "products/productinfo/urlutility.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlUtility, encodesAndDecodesAddresses)
{
    struct Case
    {
        QString text;
        bool plus;
        QString encoded;
    };
    const Case cases[] = {
        {"http://h/CommerceFavIcon/Super Norte?ApiKey=a+b c", false,
         "http://h/CommerceFavIcon/Super%20Norte?ApiKey=a+b c"},
        {"http://h/CommerceFavIcon/Super Norte?ApiKey=a+b c", true,
         "http://h/CommerceFavIcon/Super%20Norte?ApiKey=a%2Bb+c"},
        {"http://h/100%/a\"b<c>{d}|e^f`g[h]\\ñ#x y", false,
         "http://h/100%25/a%22b%3Cc%3E%7Bd%7D%7Ce%5Ef%60g%5Bh%5D%5C%F1#x y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        EXPECT_EQ(urlutility::URLEncode(c.text, c.plus), c.encoded);
    }
    EXPECT_EQ(urlutility::URLDecode(QStringLiteral("a+b%20c%F1%2x%"), true), u"a b cñ%2x%");
    EXPECT_EQ(urlutility::URLDecode(QStringLiteral("a+b"), false), u"a+b");

    try {
        urlutility::URLEncode(QString(2049, u'a'), false);
        FAIL() << "no failure";
    } catch (const ado::Exception &e) {
        EXPECT_EQ(e.description(), u"URL parameter too long");
        EXPECT_EQ(e.error().source, u"URLUtility.URLEncode");
    }
    EXPECT_EQ(urlutility::URLEncode(QString(2048, u'a'), false).size(), 2048);
}

TEST(UrlUtility, aSegmentCannotChangeTheAddress)
{
    EXPECT_EQ(urlutility::pathSegment(QStringLiteral("../a/b?c#d&e f+g%ñ~_-")),
              u"%2E%2E%2Fa%2Fb%3Fc%23d%26e%20f%2Bg%25%C3%B1~_-");
    EXPECT_EQ(urlutility::queryValue(QStringLiteral("k&x=1")), u"k%26x%3D1");
}

} // namespace
