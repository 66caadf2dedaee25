#include "platform/ado/sqlite/rewrite/texttype.h"

namespace ado::rewrite {

bool isTextType(QStringView name)
{
    static constexpr QStringView names[] = {u"VARCHAR", u"NVARCHAR", u"CHAR", u"NCHAR",
                                            u"TEXT", u"NTEXT", u"SYSNAME"};
    for (QStringView known : names) {
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace ado::rewrite
