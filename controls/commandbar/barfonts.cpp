#include "controls/commandbar/barfonts.h"

#include <QFontDatabase>
#include <QHash>

namespace commandbar {

namespace {
QString screenFamily(const QString &family)
{
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(family);
    if (found != resolved.constEnd())
        return *found;
    QString result = family;
    if (!QFontDatabase::hasFamily(family)) {
        for (const char *candidate : {"Liberation Sans", "Arimo", "DejaVu Sans Condensed"}) {
            if (QFontDatabase::hasFamily(QString::fromUtf8(candidate))) {
                result = QString::fromUtf8(candidate);
                break;
            }
        }
    }
    resolved.insert(family, result);
    return result;
}
} // namespace

QFont barFont(const QString &family, double pointSize)
{
    QFont font(screenFamily(family));
    font.setPointSizeF(pointSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

} // namespace commandbar
