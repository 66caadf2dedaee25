#include "jsondump.h"

#include "products/json/jsonreader.h"
#include "errors/runtimeerror.h"

#include <malloc.h>

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

QString line(const QString &text)
{
    return text + QStringLiteral("\r\n");
}

QString failure(int number, const QString &context)
{
    return line(runtimeerror::description(number) + QStringLiteral(": ") + context);
}

struct Case
{
    const char *name;
    QString text;
    QString tree;   // jsonDump of the result; "~" for none
    QString errors; // JsonUltimosErrores afterwards
};

TEST(JsonReader, readsTheLenientFormsAndReportsEachFault)
{
    const int typeMismatch = runtimeerror::TypeMismatch;
    const int duplicate = runtimeerror::DuplicateKey;
    const Case cases[] = {
        {"empty object", "{}", "{}", ""},
        {"empty array", "[]", "[]", ""},
        {"all kinds", R"({"a":"x","b":-12.50,"c":true,"d":false,"e":null,"f":[1,{"g":2}]})",
         R"({a:"x",b:-12.5,c:true,d:false,e:null,f:[1,{g:2}]})", ""},
        {"blanks, parentheses and trailing words", " \t\r\n({\"a\":1}) trailing words",
         "{a:1}", ""},
        {"empty text", "", "~", "Invalid JSON"},
        {"blank text", "   ", "~", "Invalid JSON"},
        {"starts with a letter", "x{}", "~", "Invalid JSON"},
        {"items separated by blanks", "[1 2 \"t\"]", R"([1,2,"t"])", ""},
        {"comma before the first item", "[,1,2]", "[1,2]", ""},
        {"comma after the last item", "[1,2,]", "[1,2]", failure(typeMismatch, "]")},
        {"object ending the text after a comma", R"({"a":1,})", "{a:1,}:~}",
         line(R"(Missing '}': {"a":1,})")},
        {"duplicate key", R"({"a":1,"a":2,"b":3})", "{a:1}", failure(duplicate, "a")},
        {"bare key and key in apostrophes", R"({a:1,'b':2,"c d":3})", "{a:1,b:2,cd:3}", ""},
        {"quoted key without a colon", R"({"a" 1})", "{a:1}",
         line("Invalid Key at position 6 : a")},
        {"escapes", R"(["\q\"\\\/\'\b\f\n\r\t", "\u00e9", "\u41zz!"])",
         "[\"q\"\\/'\b\f\n\r\t\",\"é\",\"A!\"]", ""},
        {"string in apostrophes holds a double quote", R"(['say "hi"'])", R"(["say "hi""])",
         ""},
        {"text ends inside a string", R"(["abc)", R"(["abc"])", line(R"(Missing ']': ["abc)")},
        {"array ends after a number", "[1", "[~]", line("Missing ']': [1")},
        {"decimal point and exponent", "[1234.56, 1e3, -0.5E-2, 0.10]",
         "[1234.56,1000,-0.005,0.1]", ""},
        {"number that does not convert", R"({"a":1.2.3,"b":2})", "{}",
         failure(typeMismatch, "a")},
        {"number out of range", R"({"a":1e40})", "{}",
         failure(runtimeerror::Overflow, "a")},
        {"inner duplicate passed up", R"({"a":{"x":1,"x":2,"y":3},"b":4})", "{a:{x:1}}",
         failure(duplicate, "x") + failure(duplicate, "a")},
        {"nested list failure passed up", R"([[1,x],2])", "[[1]]",
         failure(typeMismatch, "x],2]") + failure(typeMismatch, "x],2]")},
        {"comments", "/* lead */ [1, // to the line end\n 2 /* a - b */, 3] // after",
         "[1,2,3]", ""},
        {"a second star inside a block comment keeps it open", "[1 /* a * b */ 2]", "[1]",
         line("Missing ']': [1 /* a * b */ 2]")},
        {"slash inside a line comment ends it", "[1 // a / 2]", "[1,2]", ""},
        {"unfinished true ending the text", R"({"a":tru})", "{a:false,tru}:~}",
         line(R"(Invalid Boolean at position 6 : tru})") + line(R"(Missing '}': {"a":tru})")},
        {"invalid null in a list is read once", "[nul, 1]", "[~,1]",
         line("Invalid null value at position 2 : nul, 1]")},
        {"invalid Boolean in a list is read once", "[fals 1]", "[false,1]",
         line("Invalid Boolean at position 2 : fals 1]")},
        {"missing comma between members", R"({"a":1 "b":2})", "{a:1,b:2}", ""},
        {"keys are case-sensitive", R"({"A":1,"a":2})", "{A:1,a:2}", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const JsonValue tree = JsonDecodifica(c.text);
        EXPECT_EQ(jsonDump(tree), c.tree);
        EXPECT_EQ(JsonUltimosErrores(), c.errors);
    }
}

TEST(JsonReader, deepNestingEndsInFailureLinesAndTheNextParseStartsClean)
{
    const QString deep = QString(5000, u'[') + QString(5000, u']');
    const JsonValue tree = JsonDecodifica(deep);
    ASSERT_TRUE(tree.isList());
    const QString errors = JsonUltimosErrores();
    EXPECT_TRUE(errors.startsWith(runtimeerror::description(runtimeerror::OutOfStackSpace)));

    JsonDecodifica(QStringLiteral("{}"));
    EXPECT_EQ(JsonUltimosErrores(), QString());
}

TEST(JsonReader, readsALargeAnswerWithEveryPrice)
{
    QString text = QStringLiteral(R"({"data":{"description":"Yerba \"Mate\" 1 kg","prices":[)");
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += u',';
        text += QStringLiteral(R"({"commerce":"Tienda %1","priceDate":"2024-05-01T10:00:00Z",)"
                               R"("isAvailable":true,"availableQuantity":%1,)"
                               R"("currentPrice":%1.12345,"url":"https://shop/%1"})")
                    .arg(i);
    }
    text += QStringLiteral("]}}");
    const JsonValue tree = JsonDecodifica(text);
    EXPECT_EQ(JsonUltimosErrores(), QString());
    const JsonValue data = tree.member(QStringLiteral("data"));
    EXPECT_EQ(data.member(QStringLiteral("description")).text(), u"Yerba \"Mate\" 1 kg");
    const JsonList &prices = *data.member(QStringLiteral("prices")).list();
    ASSERT_EQ(prices.count(), count);
    const JsonValue last = prices.item(count);
    EXPECT_EQ(last.member(QStringLiteral("commerce")).text(), u"Tienda 19999");
    EXPECT_EQ(last.member(QStringLiteral("currentPrice")).number().toString(), u"19999.12345");
}

} // namespace

namespace {

// The heap the process holds, small blocks and mapped ones alike.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// Malformed answers of growing size: every invalid token quotes only a little of the text, the
// error text stays bounded, and what a parse holds grows with the length alone (quoting the
// rest of the text at every token made it grow with the square of the length).
TEST(JsonReader, malformedAnswersCostMemoryInProportionToTheirLength)
{
    struct Token { const char *name; const char *item; const char *line; };
    // %1 numbers the items, so that the keys of an object differ.
    const Token tokens[] = {
        {"Boolean in a list", "fx,", "Invalid Boolean at position 2 : fx,fx,fx,fx,fx,fx,fx"},
        {"null in a list", "nx,", "Invalid null value at position 2 : nx,nx,nx,nx,nx,nx,nx"},
        {"Boolean in an object", "\"k%1\":tx,",
         "Invalid Boolean at position 7 : tx,\"k1\":tx,\"k2\":tx,\""},
    };
    for (const Token &t : tokens) {
        SCOPED_TRACE(t.name);
        const bool object = t.item[0] == '"';
        qint64 previous = 0;
        for (const int size : {20000, 200000}) {
            QString text = QString(QLatin1Char(object ? '{' : '['));
            for (int i = 0; text.size() < size; ++i)
                text += object ? QString::fromLatin1(t.item).arg(i) : QLatin1String(t.item);
            text += QLatin1Char(object ? '}' : ']');
            const qint64 before = heapInUse();
            const JsonValue tree = JsonDecodifica(text);
            const QString errors = JsonUltimosErrores();
            const qint64 held = heapInUse() - before;
            EXPECT_TRUE(errors.startsWith(line(QLatin1String(t.line))))
                << errors.left(200).toStdString();
            EXPECT_LE(errors.size(), 64 * 1024);
            qsizetype longest = 0;
            for (const QString &l : errors.split(QStringLiteral("\r\n")))
                longest = qMax(longest, l.size());
            EXPECT_LE(longest, 80);
            // Ten times the text, ten to fifteen times the memory as lists grow by doubling: far
            // from a hundred times.
            if (previous > 0) {
                EXPECT_LT(held, 30 * previous) << held << " against " << previous;
            }
            previous = qMax<qint64>(held, 1);
        }
    }
}

} // namespace
