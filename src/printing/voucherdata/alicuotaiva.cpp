#include "printing/voucherdata/alicuotaiva.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"

#include <cmath>

QString AlicuotaIVASQL(const QString &conIva, const QString &sinIva)
{
    const VornUtil &util = gUtil();
    const double con = util.TextoAImporte(conIva).toDouble();
    const double sin = util.TextoAImporte(sinIva).toDouble();
    if (sin == 0)
        return QStringLiteral("NULL");
    if (con == sin)
        return QStringLiteral("0");
    // Amounts kept to the cent move the rate a little: a legal rate that gives the amount
    // with VAT to the cent is the one.
    for (const double legal : {2.5, 5.0, 10.5, 21.0, 27.0})
        if (std::fabs(con - sin * (1 + legal / 100)) <= 0.01 + 1e-9)
            return QString::number(legal, 'f', 1);
    return QString::number(std::round((con / sin - 1) * 10000) / 100, 'f', 2);
}
