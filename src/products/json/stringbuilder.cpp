#include "products/json/stringbuilder.h"

#include "errors/runtimeerror.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr qint64 maxBytes = std::numeric_limits<qint32>::max();

void checkBytes(qint64 bytes)
{
    if (bytes > maxBytes)
        runtimeerror::raise(runtimeerror::Overflow);
}

} // namespace

void cStringBuilder::setChunkSize(int iChunkSize)
{
    if (iChunkSize < 1)
        runtimeerror::raise(runtimeerror::InvalidArgument);
    checkBytes(qint64(iChunkSize) * 2);
    m_chunkBytes = iChunkSize * 2;
}

QString cStringBuilder::toString() const
{
    if (m_usedBytes == 0)
        return QString();
    return QString(reinterpret_cast<const QChar *>(m_buffer.data()), Length());
}

void cStringBuilder::resizeBuffer(qint64 capacityBytes)
{
    try {
        m_buffer.resize(size_t(capacityBytes / 2), u' ');
    } catch (const std::bad_alloc &) {
        runtimeerror::raise(runtimeerror::OutOfMemory);
    }
    m_capacityBytes = qint32(capacityBytes);
}

void cStringBuilder::ensureCapacity(qint64 chars)
{
    const qint64 needed = chars * 2;
    checkBytes(needed);
    if (needed <= m_capacityBytes)
        return;
    const qint64 chunks = (needed - m_capacityBytes + m_chunkBytes - 1) / m_chunkBytes;
    const qint64 capacity = m_capacityBytes + chunks * m_chunkBytes;
    checkBytes(capacity);
    resizeBuffer(capacity);
}

void cStringBuilder::setTheString(const QString &sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    ensureCapacity(sThis.size());
    std::memcpy(m_buffer.data(), sThis.utf16(), size_t(sThis.size()) * 2);
    m_usedBytes = qint32(sThis.size() * 2);
}

void cStringBuilder::Clear()
{
    std::vector<char16_t>().swap(m_buffer);
    m_usedBytes = 0;
    m_capacityBytes = 0;
}

void cStringBuilder::AppendNL(const QString &sThis)
{
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Append(const QString &sThis)
{
    if (sThis.isEmpty())
        return;
    ensureCapacity(qint64(Length()) + sThis.size());
    std::memcpy(m_buffer.data() + Length(), sThis.utf16(), size_t(sThis.size()) * 2);
    m_usedBytes += qint32(sThis.size() * 2);
}

void cStringBuilder::Insert(int iIndex, const QString &sThis)
{
    if (iIndex < 0 || iIndex > Length())
        runtimeerror::raise(runtimeerror::SubscriptOutOfRange);
    if (sThis.isEmpty())
        return;
    const int length = Length();
    ensureCapacity(qint64(length) + sThis.size());
    char16_t *at = m_buffer.data() + iIndex;
    std::memmove(at + sThis.size(), at, size_t(length - iIndex) * 2);
    std::memcpy(at, sThis.utf16(), size_t(sThis.size()) * 2);
    m_usedBytes += qint32(sThis.size() * 2);
}

void cStringBuilder::Remove(int iIndex, int lLen)
{
    const int length = Length();
    if (iIndex < 0 || iIndex > length || lLen < 0 || qint64(iIndex) + lLen > length)
        runtimeerror::raise(runtimeerror::SubscriptOutOfRange);
    char16_t *at = m_buffer.data() + iIndex;
    std::memmove(at, at + lLen, size_t(length - iIndex - lLen) * 2);
    m_usedBytes -= lLen * 2;
}

int cStringBuilder::Find(const QString &sToFind, int lStartIndex, int compare) const
{
    const int start = lStartIndex < 1 ? 1 : lStartIndex;
    const int length = Length();
    if (length == 0)
        return 0;
    if (sToFind.isEmpty())
        return start <= length + 1 ? start : 0;
    if (start > length)
        return 0;
    const QStringView built(reinterpret_cast<const QChar *>(m_buffer.data()), length);
    const qsizetype at = built.indexOf(sToFind, start - 1,
                                       compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return at < 0 ? 0 : int(at) + 1;
}

void cStringBuilder::HeapMinimize()
{
    qint64 capacity = m_capacityBytes;
    if (capacity - m_usedBytes <= m_chunkBytes)
        return;
    while (capacity - m_usedBytes > m_chunkBytes)
        capacity -= m_chunkBytes;
    m_buffer.resize(size_t(capacity / 2));
    m_buffer.shrink_to_fit();
    m_capacityBytes = qint32(capacity);
}
