// The colour styles of the command bar, the dark look, and the font and fitting of the captions.
#include "controls/commandbar/utilkep.h"

#include "controls/commandbar/barfonts.h"
#include "controls/commandbar/barstyle.h"
#include "controls/commandbar/barunits.h"
#include "controls/commandbar/modutilkepbar.h"

#include <QFontMetricsF>

void UtilKep::ApplyColorStyle(int nStyle)
{
    m_style = commandbar::ClampStyle(nStyle);
    const commandbar::StyleColours colours = commandbar::styleColours(m_style);
    m_normalBack = colours.normal;
    m_activeBack = colours.active;
    m_activeBar = colours.bar;
    LayoutItems();
}

void UtilKep::AplicarEstiloVSCode(bool MostrarTitulos, int)
{
    m_estiloVSCode = true;
    m_horizontal = false;
    m_showCaptions = MostrarTitulos;
    // The size asked for is not used: the dark look has 42-pixel icons.
    m_iconPx = 42;
    m_iconSize = commandbar::PixelsToTwips(42);
    m_itemHeight = MostrarTitulos ? 520 : 600;
    m_itemGap = 0;
    const commandbar::StyleColours colours = commandbar::darkColours();
    m_normalBack = colours.normal;
    m_activeBack = colours.active;
    m_activeBar = colours.bar;
    LayoutItems();
}

int UtilKep::ResolveContextStyle() const
{
    const int style = ModUtilKepBar::ResolveBarStyle(m_contextUser, m_contextDb);
    return style >= 1 && style <= 5 ? style : 2;
}

void UtilKep::applyContextStyle()
{
    ApplyColorStyle(commandbar::ClampStyle(ResolveContextStyle()));
}

void UtilKep::ApplyCaptionFont()
{
    // The module's user and database, not the control's context.
    const QString section = ModUtilKepBar::ResolveUserName().toUpper() + u'_'
                            + ModUtilKepBar::ResolveDbName().toUpper() + QStringLiteral("Font");
    QString font = ModUtilKepBar::ReadIniValue(ModUtilKepBar::kIniFile, section,
                                               QStringLiteral("Font"), QStringLiteral("Segoe UI"))
                       .trimmed();
    if (font.isEmpty())
        font = QStringLiteral("Segoe UI");
    m_captionFamily = font;
}

QFont UtilKep::captionFont(float pointSize) const
{
    return commandbar::barFont(m_captionFamily, pointSize);
}

QString UtilKep::FitCaption(int index, const QString &text, float width) const
{
    QString caption = text.trimmed();
    caption.replace(u'\r', u' ').replace(u'\n', u' ');
    if (caption.isEmpty())
        return QString();
    const QFontMetricsF metrics(m_parts.at(index).captionFont, this);
    const auto fits = [&](const QString &candidate) {
        return metrics.horizontalAdvance(candidate) * twips::PerPixel <= width;
    };
    if (fits(caption))
        return caption;
    for (qsizetype n = caption.size(); n >= 1; --n) {
        const QString candidate = caption.left(n) + QStringLiteral("...");
        if (fits(candidate))
            return candidate;
    }
    return QStringLiteral("...");
}
