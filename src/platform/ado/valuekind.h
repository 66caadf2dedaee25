#pragma once

#include <QVariant>

namespace ado {

// What a parameter value is stored as, told from its variant's type. Both engines bind through
// this; an engine that stores two kinds alike says so in its own switch.
enum class ValueKind {
    // Invalid or null; a null QString or QByteArray too, as ADO's variants are.
    Null,
    Currency,
    Boolean,
    // Fits 32 bits: Int, Short, UShort and the chars.
    Integer,
    // UInt, Long, ULong, LongLong, ULongLong.
    BigInteger,
    Real,
    Date,
    DateTime,
    Time,
    Bytes,
    // Anything else, as its text.
    Text,
};

ValueKind valueKind(const QVariant &value);

} // namespace ado
