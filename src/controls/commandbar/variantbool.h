#pragma once

#include <QVariant>

#include <stdexcept>

namespace commandbar {

// A value that cannot be read as the Boolean a property needs ("Type mismatch", number 13).
class ConversionError : public std::runtime_error
{
public:
    ConversionError();
    int number() const { return 13; }
};

// The platform's standard conversion of a variant to a Boolean: Booleans as they are, numbers
// (also numbers held as text) true unless 0, the texts "True" and "False" in any letter case,
// Empty false. Anything else, Null included, throws ConversionError.
bool toBoolean(const QVariant &value);

} // namespace commandbar
