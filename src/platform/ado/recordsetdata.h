#pragma once

#include "platform/ado/connectiondata.h"
#include "platform/ado/driver.h"
#include "platform/ado/writeback.h"

#include <QHash>
#include <QVector>

#include <array>
#include <optional>

// What a Recordset handle and its Field handles share. Not for the program.
namespace ado {

struct RecordsetData
{
    std::shared_ptr<ConnectionData> connection;
    QString source;
    int state = adStateClosed;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;

    QList<ColumnInfo> columns;
    QHash<QString, int> byName;          // name as given and lower-cased -> first such column
    // Names looked up lately: the program names fields with the same literals row after row,
    // and a text at the same address with the same letters is found without hashing.
    struct NameHit
    {
        const QChar *address = nullptr;
        QString name;       // our own copy, to check the letters
        int index = -1;
    };
    mutable std::array<NameHit, 8> nameHits;
    mutable size_t nextNameHit = 0;
    RowStore rows;
    qsizetype position = -1;             // -1 before the first row, rows.size() after the last
    bool onDeletedRow = false;           // the current row was deleted; position is the next

    int editMode = adEditNone;
    QVector<QVariant> backup;            // the row as it was when the edit began
    QVector<bool> dirty;
    qsizetype positionBeforeAdd = -1;

    int chunkField = -1;                 // GetChunk reads on from where it stopped
    qsizetype chunkRow = -1;
    qsizetype chunkOffset = 0;
    int appendField = -1;                // AppendChunk adds to what it wrote before

    bool planned = false;
    WriteBackPlan plan;
    QVector<bool> insertMask;            // the fields the last INSERT wrote, and its text
    WriteBackStatement insert;

    bool hasCurrentRow() const
    {
        return !onDeletedRow && position >= 0 && position < rows.size();
    }
    void requireOpen() const;
    // Throws 3021 without a current row, DeletedRow on a deleted one.
    void requireCurrentRow() const;
    void requireUpdatable() const;
    // Makes the current row editable (AddNew rows are already).
    void beginEdit();
    void setFieldValue(int index, QVariant &&value);
    // A field's value, and an assignment converted to the field's type (3421 when it cannot
    // be), as Field::value and Field::setValue.
    QVariant value(int index) const
    {
        requireReadableRow();
        return rows.value(position, index);
    }
    // A short text of the current row as held (Field::utf8); nothing for any other value.
    std::optional<QByteArrayView> utf8(int index) const
    {
        requireReadableRow();
        return rows.utf8(position, index);
    }
    void requireReadableRow() const
    {
        if (state != adStateOpen || !hasCurrentRow())
            requireCurrentRow();   // throws why there is none
    }
    void assign(int index, QVariant value);
    // The field of that name; ItemNotFound when there is none.
    int fieldIndex(const QString &name) const;
    void reset();
    // The write-back plan, made on first use; raises when nothing can be written back.
    const WriteBackPlan &writeBackPlan(Driver &driver);
    int indexOf(const QString &name) const;
};

} // namespace ado
