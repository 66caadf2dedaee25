#pragma once

#include "platform/ado/types.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace ado {

struct RecordsetData;

// A column of a recordset's current row. A handle: valid while its recordset stays open.
class Field
{
public:
    QString name() const;
    int type() const;              // ADO DataType
    qint32 definedSize() const;
    qint32 actualSize() const;
    int precision() const;
    int numericScale() const;
    int attributes() const;

    // Null is a null QVariant. Reading without a current row throws BofOrEof.
    QVariant value() const;
    void setValue(const QVariant &value);
    QVariant originalValue() const;
    // The value as the recordset holds it when that is a short text: its UTF-8 bytes, valid
    // while the recordset stays open and the row unchanged; nothing for any other value.
    std::optional<QByteArrayView> utf8() const;

    // Long binary or text values in pieces.
    void appendChunk(const QVariant &data);
    QVariant getChunk(qint32 length);

    // Shorthands the program uses everywhere.
    QString toString() const { return value().toString(); }
    bool isNull() const { return value().isNull(); }

private:
    friend class Recordset;
    Field(std::shared_ptr<RecordsetData> data, int index);
    std::shared_ptr<RecordsetData> d;
    int m_index = -1;
};

} // namespace ado
