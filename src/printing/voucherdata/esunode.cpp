#include "printing/voucherdata/esunode.h"

bool EsUnoDe(const QString &tc, std::initializer_list<QAnyStringView> tipos)
{
    for (const QAnyStringView tipo : tipos) {
        if (QAnyStringView::compare(tc, tipo, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
