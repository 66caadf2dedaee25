#include "platform/report/reporterror.h"

#include "platform/ado/exception.h"

namespace report {

void fail(int code, const QString &description)
{
    throw ado::Exception(code, description, QStringLiteral("Reporte"));
}

} // namespace report
