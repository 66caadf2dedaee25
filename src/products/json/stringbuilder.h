#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// A growable text buffer: appends, inserts and removals work in place in a buffer that grows by
// whole chunks. Sizes are kept as byte counts (two bytes a character) in 32 bits, as the
// family's builder keeps them, so the capacity arithmetic and its limits are the same.
// Failures are thrown as run-time errors: 9 for an offset or length outside the text, 6 for a
// size past the 32-bit byte range, 5 for a chunk size below 1, 7 when memory runs out; the
// builder is then unchanged.
class cStringBuilder
{
public:
    static constexpr int DefaultChunkSize = 8192;

    // In characters.
    int Length() const { return m_usedBytes / 2; }
    int Capacity() const { return m_capacityBytes / 2; }
    int ChunkSize() const { return m_chunkBytes / 2; }
    // 1 .. 1073741823 characters.
    void setChunkSize(int iChunkSize);

    QString toString() const;
    // Replaces the whole content; the capacity never shrinks here.
    void setTheString(const QString &sThis);

    // Empties the builder and releases its buffer; the chunk size stays.
    void Clear();
    void AppendNL(const QString &sThis);
    void Append(const QString &sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // Before the character at the 0-based offset iIndex (0 .. Length()).
    void Insert(int iIndex, const QString &sThis);
    void InsertByVal(int iIndex, QString sThis) { Insert(iIndex, sThis); }
    void Remove(int iIndex, int lLen);
    // 1-based position of the first occurrence from lStartIndex, or 0. compare 0 compares code
    // units, 1 ignores letter case.
    int Find(const QString &sToFind, int lStartIndex = 1, int compare = 1) const;
    // Gives back whole chunks until at most one chunk is spare.
    void HeapMinimize();

private:
    // Grows by whole chunks so that `chars` characters fit.
    void ensureCapacity(qint64 chars);
    void resizeBuffer(qint64 capacityBytes);

    std::vector<char16_t> m_buffer; // capacity characters; blanks after the used part
    qint32 m_usedBytes = 0;
    qint32 m_capacityBytes = 0;
    qint32 m_chunkBytes = DefaultChunkSize * 2;
};
