#include "forms/programstyle.h"

#include "forms/drawnpictures.h"

ProgramStyle::ProgramStyle(const QString &base)
    : QProxyStyle(base)
{
}

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (drawnpictures::drawn(picture))
        return drawnpictures::icon(picture);
    return QProxyStyle::standardIcon(picture, option, widget);
}

QPixmap ProgramStyle::standardPixmap(StandardPixmap picture, const QStyleOption *option,
                                     const QWidget *widget) const
{
    if (drawnpictures::drawn(picture))
        return drawnpictures::pixmap(picture, pixelMetric(PM_SmallIconSize, option, widget));
    return QProxyStyle::standardPixmap(picture, option, widget);
}
