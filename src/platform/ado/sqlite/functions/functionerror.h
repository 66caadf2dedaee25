#pragma once

#include <QString>

namespace ado::sqlite {

// Errors raised by the registered functions carry SQL Server's native number in their message
// as "kq:<number>:<text>", which the error mapping reads back.
inline QString functionError(int nativeError, const QString &text)
{
    return QStringLiteral("kq:%1:%2").arg(nativeError).arg(text);
}

} // namespace ado::sqlite
