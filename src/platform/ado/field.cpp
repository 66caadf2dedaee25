#include "platform/ado/field.h"

#include "platform/ado/recordsetdata.h"

namespace ado {

namespace {

bool isBinary(int type)
{
    return type == adBinary || type == adVarBinary || type == adLongVarBinary;
}

bool isLong(int type)
{
    return type == adLongVarBinary || type == adLongVarChar || type == adLongVarWChar;
}

} // namespace

Field::Field(std::shared_ptr<RecordsetData> data, int index)
    : d(std::move(data))
    , m_index(index)
{}

QString Field::name() const
{
    d->requireOpen();
    return d->columns.at(m_index).name;
}

int Field::type() const
{
    d->requireOpen();
    return d->columns.at(m_index).type;
}

qint32 Field::definedSize() const
{
    d->requireOpen();
    return d->columns.at(m_index).definedSize;
}

qint32 Field::actualSize() const
{
    const QVariant v = value();
    if (v.isNull())
        return -1;   // adUnknown, as ADO gives for Null
    if (v.typeId() == QMetaType::QByteArray)
        return qint32(v.toByteArray().size());
    if (v.typeId() == QMetaType::QString)
        return qint32(v.toString().size());
    return definedSize();
}

int Field::precision() const
{
    d->requireOpen();
    return d->columns.at(m_index).precision;
}

int Field::numericScale() const
{
    d->requireOpen();
    return d->columns.at(m_index).scale;
}

int Field::attributes() const
{
    d->requireOpen();
    const ColumnInfo &c = d->columns.at(m_index);
    // adFldUpdatable 0x4, adFldIsNullable 0x20, adFldMayBeNull 0x40, adFldLong 0x80,
    // adFldRowID 0x100, adFldKeyColumn 0x8000.
    int a = 0;
    if (!c.baseTable.isEmpty() && !c.autoIncrement)
        a |= 0x4;
    if (c.nullable)
        a |= 0x20 | 0x40;
    if (isLong(c.type))
        a |= 0x80;
    if (c.autoIncrement)
        a |= 0x100;
    if (c.key)
        a |= 0x8000;
    return a;
}

QVariant Field::value() const
{
    return d->value(m_index);
}

std::optional<QByteArrayView> Field::utf8() const
{
    return d->utf8(m_index);
}

void Field::setValue(const QVariant &value)
{
    d->assign(m_index, value);
}

QVariant Field::originalValue() const
{
    d->requireCurrentRow();
    if (d->editMode == adEditAdd)
        return nullValue();
    if (d->editMode == adEditInProgress)
        return d->backup.at(m_index);
    return d->rows.value(d->position, m_index);
}

void Field::appendChunk(const QVariant &data)
{
    d->requireOpen();
    const bool binary = isBinary(d->columns.at(m_index).type);
    const QVariant piece = binary ? QVariant(data.typeId() == QMetaType::QByteArray
                                                 ? data.toByteArray() : data.toString().toUtf8())
                                  : QVariant(data.toString());
    // The first piece replaces the value; the next ones add to it.
    if (d->appendField != m_index || d->editMode == adEditNone) {
        d->setFieldValue(m_index, QVariant(piece));
        d->appendField = m_index;
        return;
    }
    // Taken out of the row while it grows, so that the bytes are not copied for each piece.
    QVariant &slot = d->rows.slot(d->position, m_index);
    if (binary) {
        QByteArray bytes = slot.toByteArray();
        slot = QVariant();
        bytes.append(piece.toByteArray());
        slot = QVariant(std::move(bytes));
    } else {
        QString text = slot.toString();
        slot = QVariant();
        text.append(piece.toString());
        slot = QVariant(std::move(text));
    }
    d->dirty[m_index] = true;
}

QVariant Field::getChunk(qint32 length)
{
    d->requireCurrentRow();
    if (d->chunkField != m_index || d->chunkRow != d->position) {
        d->chunkField = m_index;
        d->chunkRow = d->position;
        d->chunkOffset = 0;
    }
    const QVariant v = d->rows.value(d->position, m_index);
    const qsizetype size = v.typeId() == QMetaType::QByteArray ? v.toByteArray().size()
                                                                : v.toString().size();
    if (v.isNull() || d->chunkOffset >= size || length <= 0)
        return nullValue();
    const qsizetype from = d->chunkOffset;
    d->chunkOffset += length;
    if (v.typeId() == QMetaType::QByteArray)
        return QVariant(v.toByteArray().mid(from, length));
    return QVariant(v.toString().mid(from, length));
}

} // namespace ado
