#include "app/heap.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// The kilobytes of heap mappings the kernel was asked to back with large pages.
qint64 heapMarkedForLargePages()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression mapping(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ "));
    bool heap = false;
    qint64 size = 0, marked = 0;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line);
        if (mapping.match(text).hasMatch()) {
            heap = text.endsWith(QStringLiteral("[heap]"));
        } else if (heap && text.startsWith(QStringLiteral("Size:"))) {
            size = text.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1).toLongLong();
        } else if (heap && text.startsWith(QStringLiteral("VmFlags:"))
                   && text.split(QLatin1Char(' ')).contains(QStringLiteral("hg"))) {
            marked += size;
        }
    }
    return marked;
}

TEST(ReserveHeap, TheHeapGrowsAtOnceIntoARegionMarkedForLargePagesAndStillServes)
{
    reserveHeap();

    // Small and large blocks alike are served and keep what is written in them.
    for (const std::size_t bytes : {std::size_t(16), std::size_t(1) << 20,
                                    std::size_t(40) << 20}) {
        auto *block = static_cast<char *>(std::malloc(bytes));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5a, bytes);
        EXPECT_EQ(block[bytes - 1], 0x5a);
        std::free(block);
    }

    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly) || setting.readAll().contains("[never]"))
        GTEST_SKIP() << "this kernel gives no large pages";
    EXPECT_GE(heapMarkedForLargePages(), 8 * 1024);
}

} // namespace
