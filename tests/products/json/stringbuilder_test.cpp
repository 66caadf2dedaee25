#include "platform/ado/exception.h"
#include "products/json/stringbuilder.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

int errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const ado::Exception &e) {
        return e.number();
    }
    return 0;
}

TEST(StringBuilder, growsByWholeChunks)
{
    struct Case
    {
        const char *name;
        std::function<void(cStringBuilder &)> steps;
        int length;
        int capacity;
    };
    const Case cases[] = {
        {"new", [](cStringBuilder &) {}, 0, 0},
        {"one character", [](cStringBuilder &b) { b.Append(QStringLiteral("x")); }, 1, 8192},
        {"one past a chunk", [](cStringBuilder &b) { b.Append(QString(8193, u'a')); }, 8193,
         16384},
        {"two chunks at once",
         [](cStringBuilder &b) {
             b.Append(QString(8193, u'a'));
             b.Append(QString(20000, u'b'));
         },
         28193, 32768},
        {"whole text set inside the capacity",
         [](cStringBuilder &b) {
             b.Append(QString(100, u'a'));
             b.setTheString(QString(10, u'z'));
         },
         10, 8192},
        {"empty whole text clears",
         [](cStringBuilder &b) {
             b.Append(QStringLiteral("abc"));
             b.setTheString(QString());
         },
         0, 0},
        {"chunk of 10, 43 characters, minimised",
         [](cStringBuilder &b) {
             b.setChunkSize(10);
             b.Append(QString(43, u'a'));
             b.HeapMinimize();
         },
         43, 50},
        {"chunk of 10, 40 removed, minimised",
         [](cStringBuilder &b) {
             b.setChunkSize(10);
             b.Append(QString(43, u'a'));
             b.Remove(0, 40);
             b.HeapMinimize();
         },
         3, 10},
        {"growth from a capacity of another chunk size",
         [](cStringBuilder &b) {
             b.setChunkSize(10);
             b.Append(QString(5, u'a'));
             b.setChunkSize(4);
             b.Append(QString(10, u'b'));
         },
         15, 18},
        {"clear then one character",
         [](cStringBuilder &b) {
             b.Append(QString(9000, u'a'));
             b.Clear();
             b.Append(QStringLiteral("x"));
         },
         1, 8192},
        {"AppendNL adds CR LF", [](cStringBuilder &b) { b.AppendNL(QStringLiteral("x")); }, 3,
         8192},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cStringBuilder b;
        c.steps(b);
        EXPECT_EQ(b.Length(), c.length);
        EXPECT_EQ(b.Capacity(), c.capacity);
        EXPECT_EQ(b.toString().size(), c.length);
    }
}

TEST(StringBuilder, sizesPastTheByteRangeOverflowAndChangeNothing)
{
    cStringBuilder b;
    EXPECT_EQ(b.ChunkSize(), 8192);
    b.Append(QStringLiteral("abc"));
    EXPECT_EQ(errorOf([&] { b.setChunkSize(1073741824); }), 6);
    EXPECT_EQ(errorOf([&] { b.setChunkSize(0); }), 5);
    EXPECT_EQ(b.ChunkSize(), 8192);
    // The largest chunk is accepted, but one more chunk on top of the capacity is past the
    // 32-bit byte range.
    b.setChunkSize(1073741823);
    EXPECT_EQ(errorOf([&] { b.Append(QString(8190, u'x')); }), 6);
    EXPECT_EQ(b.toString(), u"abc");
    EXPECT_EQ(b.Capacity(), 8192);
}

TEST(StringBuilder, insertsRemovesAndFindsInPlace)
{
    cStringBuilder b;
    b.Append(QStringLiteral("abcdefg"));
    b.Remove(2, 3);
    EXPECT_EQ(b.toString(), u"abfg");
    b.Remove(1, 0);
    EXPECT_EQ(b.toString(), u"abfg");
    EXPECT_EQ(errorOf([&] { b.Remove(2, 3); }), 9);
    EXPECT_EQ(errorOf([&] { b.Remove(-1, 1); }), 9);
    b.Insert(0, QStringLiteral(">"));
    b.Insert(b.Length(), QStringLiteral("<"));
    b.InsertByVal(2, QStringLiteral("-"));
    EXPECT_EQ(b.toString(), u">a-bfg<");
    EXPECT_EQ(errorOf([&] { b.Insert(b.Length() + 1, QStringLiteral("x")); }), 9);
    EXPECT_EQ(b.toString(), u">a-bfg<");

    // The filler after the text is blanks: a match that would run into it is no match.
    cStringBuilder f;
    f.Append(QStringLiteral("xyzabc"));
    EXPECT_EQ(f.Find(QStringLiteral("c")), 6);
    EXPECT_EQ(f.Find(QStringLiteral("c ")), 0);
    EXPECT_EQ(f.Find(QStringLiteral("x"), 0), 1);
    EXPECT_EQ(f.Find(QStringLiteral("ABC")), 4);
    EXPECT_EQ(f.Find(QStringLiteral("ABC"), 1, 0), 0);
    EXPECT_EQ(f.Find(QStringLiteral("abc"), 5), 0);
}

} // namespace
