/*
 * Builds the bytes a TDS server sends to its client: the answers to prelogin and login, messages,
 * result sets and the tokens that end them. Small helpers append little-endian numbers and UCS-2
 * text to a buffer, and the public functions compose whole tokens that a caller can join in
 * sequence. A result set comes without its closing token, so done() or procedureEnd() has to
 * follow it. The column description and the row values are written by separate functions that must
 * agree on every type, because the client reads rows by that description.
 */
#include "tdstokens.h"

#include <QtEndian>

namespace tds {

namespace {

void u8(QByteArray &out, quint8 value)
{
    out.append(char(value));
}

void u16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

void u32(QByteArray &out, quint32 value)
{
    u16(out, quint16(value & 0xFFFF));
    u16(out, quint16(value >> 16));
}

void u64(QByteArray &out, quint64 value)
{
    u32(out, quint32(value & 0xFFFFFFFF));
    u32(out, quint32(value >> 32));
}

// Writes one unit per QChar, so a character outside the BMP takes two units and counts as two in
// the lengths.
QByteArray ucs2(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        u16(out, c.unicode());
    return out;
}

// B_VARCHAR: length in characters (one byte), then UCS-2.
void bVarchar(QByteArray &out, const QString &text)
{
    // The single length byte limits the text to 255 units.
    u8(out, quint8(text.size()));
    out.append(ucs2(text));
}

const QByteArray kCollation = QByteArray::fromHex("0904d00034"); // Latin1_General_CI_AS

// Both values must arrive with their own length prefix, as only the total is added here. Changing
// to database "AB" gives a name of 5 bytes and a body of 1 + 5 + 1 = 7.
QByteArray envChange(quint8 type, const QByteArray &newValue, const QByteArray &oldValue)
{
    QByteArray body;
    u8(body, type);
    body.append(newValue).append(oldValue);
    QByteArray out;
    u8(out, 0xE3);
    u16(out, quint16(body.size()));
    return out + body;
}

// Counts the bytes of the magnitude alone. The sign takes one more, so precision 18 needs 8 here
// and is announced as 9.
int decimalBytes(int precision)
{
    return precision <= 9 ? 4 : precision <= 19 ? 8 : precision <= 28 ? 12 : 16;
}

void typeInfo(QByteArray &out, const Column &column)
{
    switch (column.type) {
    case Column::Int:
        u8(out, 0x26);
        u8(out, 4);
        break;
    case Column::NVarChar:
        u8(out, 0xE7);
        // This limit is in bytes, which makes 4000 UCS-2 units.
        u16(out, 8000);
        out.append(kCollation);
        break;
    case Column::Decimal:
        u8(out, 0x6A);
        u8(out, quint8(1 + decimalBytes(column.precision)));
        u8(out, quint8(column.precision));
        u8(out, quint8(column.scale));
        break;
    case Column::Money:
        u8(out, 0x6E);
        u8(out, 8);
        break;
    }
}

// A decimal text ("-12.5") as its integer count of units of the column's scale.
qint64 scaled(const QVariant &value, int scale)
{
    // With scale 2, "-12.5" splits into "-12" and "5", the fraction is padded to "50", and 1250
    // comes out negative. Decimals beyond the scale are cut, not rounded. The sign is taken from
    // the text because "-0.5" has a whole part of zero, which would lose it.
    const QStringList parts = value.toString().split(QLatin1Char('.'));
    QString fraction = parts.value(1).left(scale);
    fraction = fraction.leftJustified(scale, QLatin1Char('0'));
    const QString whole = parts.value(0);
    const bool negative = whole.startsWith(QLatin1Char('-'));
    const QString digits = QString(whole).remove(QLatin1Char('-')) + fraction;
    const qint64 number = digits.toLongLong();
    return negative ? -number : number;
}

void rowValue(QByteArray &out, const Column &column, const QVariant &value)
{
    switch (column.type) {
    case Column::Int:
        if (value.isNull()) {
            u8(out, 0);
        } else {
            u8(out, 4);
            u32(out, quint32(value.toInt()));
        }
        break;
    case Column::NVarChar:
        if (value.isNull()) {
            // A zero length already means an empty string, so null needs this mark of its own. The
            // other types use length zero for null.
            u16(out, 0xFFFF);
        } else {
            const QByteArray text = ucs2(value.toString());
            // The length here is in bytes, unlike the character counts of bVarchar and message.
            u16(out, quint16(text.size()));
            out.append(text);
        }
        break;
    case Column::Decimal: {
        if (value.isNull()) {
            u8(out, 0);
            break;
        }
        const qint64 number = scaled(value, column.scale);
        const int bytes = decimalBytes(column.precision);
        // The sign byte is part of the length, and the magnitude follows it unsigned. With
        // precision 5 and scale 2, -12.5 gives length 5, sign 0 and 1250 in four bytes, E2 04 00
        // 00.
        u8(out, quint8(1 + bytes));
        u8(out, number < 0 ? 0 : 1);
        u64(out, quint64(number < 0 ? -number : number));
        out.append(QByteArray(bytes - 8 > 0 ? bytes - 8 : 0, '\0'));
        // u64 wrote eight bytes with the lowest first, so the last four are the high half. They
        // are zero as long as the value keeps to the nine digits of this size.
        if (bytes == 4)
            out.chop(4);
        break;
    }
    case Column::Money: {
        if (value.isNull()) {
            u8(out, 0);
            break;
        }
        // Money counts ten-thousandths, so 1.5 becomes 15000. The high half goes first, though
        // each half is little-endian, so u64 would put them in the wrong order.
        const quint64 number = quint64(scaled(value, 4));
        u8(out, 8);
        u32(out, quint32(number >> 32));
        u32(out, quint32(number & 0xFFFFFFFF));
        break;
    }
    }
}

} // namespace

QByteArray preloginAnswer()
{
    // Options: version, encryption (not supported), instance, thread id, MARS.
    QByteArray out;
    // Five options of five bytes each and the end mark make 26, the offset where the data begin.
    const quint16 dataStart = 5 * 5 + 1;
    const struct { quint8 token; quint16 length; } options[] = {
        {0x00, 6}, {0x01, 1}, {0x02, 1}, {0x03, 0}, {0x04, 1}};
    quint16 offset = dataStart;
    for (const auto &option : options) {
        u8(out, option.token);
        // Offsets and lengths go high byte first here, so u16 cannot be used. The offsets come out
        // as 26, 32, 33, 34 and 34, the last two equal because the thread id has no data.
        out.append(char(offset >> 8)).append(char(offset & 0xFF));
        out.append(char(option.length >> 8)).append(char(option.length & 0xFF));
        offset += option.length;
    }
    u8(out, 0xFF);
    // The data must keep the order and lengths of the table above: six bytes, then one for
    // encryption, one for instance and one for MARS.
    out.append(QByteArray::fromHex("0f0007d00000")); // 15.0.2000
    u8(out, 0x02);                                   // ENCRYPT_NOT_SUP
    u8(out, 0x00);
    u8(out, 0x00);
    return out;
}

QByteArray loginAnswer(const QString &database)
{
    QByteArray out = databaseChange(database);
    QByteArray collation;
    u8(collation, quint8(kCollation.size()));
    collation.append(kCollation);
    out += envChange(7, collation, QByteArray(1, '\0'));

    QByteArray ack;
    u8(ack, 1);                                   // SQL_TSQL
    ack.append(QByteArray::fromHex("74000004"));  // TDS 7.4
    bVarchar(ack, QStringLiteral("Microsoft SQL Server"));
    ack.append(QByteArray::fromHex("0f0007d0"));
    u8(out, 0xAD);
    u16(out, quint16(ack.size()));
    out += ack;
    return out + done(DoneFinal);
}

QByteArray databaseChange(const QString &database)
{
    QByteArray name;
    bVarchar(name, database);
    return envChange(1, name, QByteArray(1, '\0'));
}

QByteArray done(quint16 status, quint64 rowCount)
{
    QByteArray out;
    u8(out, 0xFD);
    u16(out, status);
    u16(out, 0xC1); // SELECT
    u64(out, rowCount);
    return out;
}

QByteArray procedureEnd(quint64 rowCount)
{
    QByteArray out = done(DoneCount | DoneMore, rowCount);
    // The tokens that end a statement share one layout, so replacing the first byte of done() is
    // enough to change the kind.
    out[0] = char(0xFF);
    u8(out, 0x79);
    u32(out, 0);
    QByteArray end = done(DoneFinal);
    end[0] = char(0xFE);
    return out + end;
}

QByteArray message(qint32 number, quint8 severity, const QString &text, bool info)
{
    QByteArray body;
    u32(body, quint32(number));
    u8(body, 1);  // state
    u8(body, severity);
    // Counts UTF-16 units, not bytes, and the text after it takes twice as many bytes.
    u16(body, quint16(text.size()));
    body.append(ucs2(text));
    bVarchar(body, QStringLiteral("FAKE"));
    bVarchar(body, QString());
    u32(body, 1);
    QByteArray out;
    u8(out, info ? 0xAB : 0xAA);
    u16(out, quint16(body.size()));
    return out + body;
}

QByteArray resultSet(const QList<Column> &columns, const QList<QVariantList> &rows)
{
    QByteArray out;
    u8(out, 0x81);
    u16(out, quint16(columns.size()));
    for (const Column &column : columns) {
        u32(out, 0);       // user type
        u16(out, 0x0001);  // nullable
        typeInfo(out, column);
        bVarchar(out, column.name);
    }
    for (const QVariantList &row : rows) {
        u8(out, 0xD1);
        // Goes by the columns and not by the row, so every row matches the description. A short
        // row is filled with nulls, since value(i) gives an invalid QVariant past the end, and
        // extra values are ignored.
        for (int i = 0; i < columns.size(); ++i)
            rowValue(out, columns.at(i), row.value(i));
    }
    return out;
}

} // namespace tds
