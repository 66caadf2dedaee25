#include "controls/commandbar/variantbool.h"

namespace commandbar {

ConversionError::ConversionError()
    : std::runtime_error("Type mismatch")
{}

bool toBoolean(const QVariant &value)
{
    if (!value.isValid())
        return false;
    if (value.isNull())
        throw ConversionError();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw ConversionError();
        return number != 0;
    }
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw ConversionError();
        return number != 0;
    }
    }
}

} // namespace commandbar
