#include "platform/ado/rowstore.h"
#include "platform/ado/types.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

using namespace ado;

namespace {

// The same value, and the same kind of value (a Null int is no Null QString).
void expectSame(const QVariant &actual, const QVariant &expected, int at)
{
    EXPECT_EQ(actual.metaType(), expected.metaType()) << at;
    EXPECT_EQ(actual.isNull(), expected.isNull()) << at;
    EXPECT_EQ(actual.isValid(), expected.isValid()) << at;
    if (!expected.isNull()) {
        EXPECT_EQ(actual, expected) << at;
    }
}

QVector<QVariant> everyKind()
{
    constexpr qint64 big = std::numeric_limits<qint64>::max();
    return {nullValue(), QVariant(), QVariant(QMetaType::fromType<int>()),
            QVariant(QMetaType::fromType<QString>()), QVariant(7), QVariant(qlonglong(-big)),
            QVariant(qlonglong(1) << 40), QVariant(0.25), QVariant(true),
            text::Currency::fromRaw(big).toVariant(), text::Currency::fromString("-0.0001")
                .toVariant(),
            QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QStringLiteral("Peña")),
            QVariant(QString(600, u'ñ')), QVariant(QByteArray("\0\1", 2)),
            QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 0)))};
}

} // namespace

TEST(RowStore, EveryKindOfValueComesBackAsItWent)
{
    const QVector<QVariant> values = everyKind();
    RowStore store(int(values.size()));
    store.appendRow(values);
    // Texts and numbers as the SQLite engine hands them.
    store.appendUtf8("Pe\xc3\xb1" "a", 5);
    store.appendUtf8("", 0);
    store.appendLongLong(std::numeric_limits<qint64>::min());
    store.appendDouble(-1e300);
    store.appendAmount(text::Currency::fromString("1234.5678"));
    for (int c = 5; c < values.size(); ++c)
        store.appendNull();
    ASSERT_EQ(store.size(), 2);
    for (int c = 0; c < values.size(); ++c)
        expectSame(store.value(0, c), values.at(c), c);
    expectSame(store.value(1, 0), QVariant(QStringLiteral("Peña")), 100);
    expectSame(store.value(1, 1), QVariant(QStringLiteral("")), 101);
    expectSame(store.value(1, 2), QVariant(std::numeric_limits<qlonglong>::min()), 102);
    expectSame(store.value(1, 3), QVariant(-1e300), 103);
    expectSame(store.value(1, 4), text::Currency::fromString("1234.5678").toVariant(), 104);
    expectSame(store.value(1, 5), nullValue(), 105);
}

TEST(RowStore, ChangedAndRemovedRowsKeepTheOthersIntact)
{
    const QVector<QVariant> values = everyKind();
    RowStore store(int(values.size()));
    for (int r = 0; r < 3; ++r)
        store.appendRow(values);
    // Every kind replaced by every other, in place.
    for (int c = 0; c < values.size(); ++c) {
        store.setValue(1, c, values.at((c + 5) % values.size()));
        store.setValue(1, c, values.at((c + 9) % values.size()));
    }
    store.removeRow(0);
    store.appendNullRow();
    ASSERT_EQ(store.size(), 3);
    for (int c = 0; c < values.size(); ++c) {
        expectSame(store.value(0, c), values.at((c + 9) % values.size()), c);
        expectSame(store.value(1, c), values.at(c), c);
        expectSame(store.value(2, c), nullValue(), c);
    }
    // A value grown in place.
    store.slot(2, 13) = QVariant(QStringLiteral("a"));
    store.slot(2, 13) = QVariant(store.slot(2, 13).toString() + u'b');
    EXPECT_EQ(store.value(2, 13).toString(), QStringLiteral("ab"));
    EXPECT_EQ(store.row(1), values);
}

TEST(RowStore, WrittenRowsKeepEveryValueAndFreedPlacesServeAgain)
{
    QVector<QVariant> values = everyKind();
    values.append(QVariant(QString(QChar(0xd800)) + u'x'));   // no exact UTF-8 form
    values.append(QVariant(QStringLiteral("a\0b")));
    const int count = int(values.size());
    RowStore store(count);
    for (int r = 0; r < 3; ++r) {
        store.appendNullRow();
        for (int c = 0; c < count; ++c)
            store.setValue(r, c, values.at(c));
    }
    // Read in place, as an engine binds them: short texts as their UTF-8 bytes with a NUL
    // after them, whole numbers and flags as numbers, nothing else.
    int texts = 0, numbers = 0;
    for (int c = 0; c < count; ++c) {
        if (const std::optional<QByteArrayView> utf8 = store.utf8(1, c)) {
            ++texts;
            EXPECT_EQ(QString::fromUtf8(*utf8), values.at(c).toString()) << c;
            EXPECT_EQ(utf8->data()[utf8->size()], '\0') << c;
        }
        if (const std::optional<qint64> number = store.integer(1, c)) {
            ++numbers;
            EXPECT_EQ(*number, values.at(c).toLongLong()) << c;
        }
    }
    EXPECT_EQ(texts, 2);     // "Peña" and "a\0b"
    EXPECT_EQ(numbers, 3);   // 7, 2^40 and true
    for (int r = 0; r < 3; ++r)
        store.compactTexts(r);
    // A text grown in place is held as UTF-8 once its row is written.
    store.appendNullRow();
    store.slot(3, 0) = QVariant(QStringLiteral("Peñ"));
    store.slot(3, 0) = QVariant(store.slot(3, 0).toString() + u'a');
    EXPECT_FALSE(store.utf8(3, 0));
    store.compactTexts(3);
    EXPECT_EQ(store.utf8(3, 0).value_or(QByteArrayView()), QByteArrayView("Pe\xc3\xb1" "a"));
    expectSame(store.value(3, 0), QVariant(QStringLiteral("Peña")), 300);
    // Row 1 changed again: its places beside are let go and taken by the new values.
    for (int c = 0; c < count; ++c)
        store.setValue(1, c, values.at((c + 3) % count));
    store.compactTexts(1);
    for (int c = 0; c < count; ++c) {
        expectSame(store.value(0, c), values.at(c), c);
        expectSame(store.value(1, c), values.at((c + 3) % count), 100 + c);
        expectSame(store.value(2, c), values.at(c), 200 + c);
    }
}

TEST(RowStore, ManyRowsCrossingBlocksReadBackInOrder)
{
    // Enough rows and text for several blocks of cells and of texts, a row straddling two.
    constexpr int columns = 7;
    constexpr int rows = 20000;
    const auto text = [](int r) { return QStringLiteral("fila %1 ").arg(r).repeated(r % 40); };
    RowStore store(columns);
    for (int r = 0; r < rows; ++r) {
        store.appendInt(r);
        const QByteArray utf8 = text(r).toUtf8();
        store.appendUtf8(utf8.constData(), utf8.size());
        store.appendNull();
        store.appendDouble(r / 4.0);
        store.appendLongLong(qint64(r) << 33);
        store.appendBool(r % 2);
        store.appendValue(QVariant(QDate(2024, 1, 1).addDays(r % 366)));
    }
    for (int r = rows - 1; r >= 0; r -= 3)
        store.removeRow(r);
    store.appendNullRow();
    qsizetype at = 0;
    for (int r = 0; r < rows; ++r) {
        if ((rows - 1 - r) % 3 == 0)
            continue;
        ASSERT_EQ(store.value(at, 0), QVariant(r));
        ASSERT_EQ(store.value(at, 1), QVariant(text(r))) << r;
        ASSERT_TRUE(store.value(at, 2).isNull());
        ASSERT_EQ(store.value(at, 3), QVariant(r / 4.0));
        ASSERT_EQ(store.value(at, 4), QVariant(qlonglong(qint64(r) << 33)));
        ASSERT_EQ(store.value(at, 5), QVariant(bool(r % 2)));
        ASSERT_EQ(store.value(at, 6), QVariant(QDate(2024, 1, 1).addDays(r % 366)));
        ++at;
    }
    EXPECT_TRUE(store.value(at, 0).isNull());
    EXPECT_EQ(at + 1, store.size());
}
