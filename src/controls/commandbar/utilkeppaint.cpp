// How each item of the command bar looks for its state, its icon and marks, the hot and the
// active item, and the mouse click that raises CheckClick and click.
#include "controls/commandbar/utilkep.h"

#include "controls/commandbar/barfonts.h"
#include "controls/commandbar/barunits.h"
#include "controls/commandbar/iconfiles.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using commandbar::Colour;
using commandbar::rgb;
using commandbar::ShadeColor;
using commandbar::toQColor;

namespace {
constexpr int kActiveShadeStyle5 = -20;
constexpr int kUnusableShade = -6;
constexpr Colour kCaptionUnusable = rgb(138, 138, 138);
constexpr Colour kCaptionActive = rgb(250, 250, 250);
constexpr Colour kCaptionNormal = rgb(255, 255, 255);
constexpr Colour kBadgeBack = rgb(0, 120, 215);
constexpr Colour kBadgeText = rgb(255, 255, 255);
constexpr Colour kBadgeTextUnusable = rgb(120, 120, 120);
constexpr Colour kCheckOutline = rgb(238, 238, 238);
constexpr Colour kCheckStroke = rgb(255, 255, 255);

// Keeps the text to three characters: 99 gives "99", 100 gives "99+", and 0 or less gives an empty
// text.
QString badgeText(int count)
{
    if (count >= 100)
        return QStringLiteral("99+");
    if (count < 1)
        return QString();
    return QString::number(count);
}

// A cosmetic pen keeps its width in device pixels whatever the scale. paintItem scales the painter
// down to twips for the marks, where an ordinary pen of width 1 would nearly vanish.
QPen hairline(Colour colour)
{
    QPen pen(toQColor(colour));
    pen.setCosmetic(true);
    pen.setWidth(1);
    return pen;
}
} // namespace

// Turns the item's data and the bar's state into ready values in m_parts, so that paintItem and
// hitTest need not look at the item. It places nothing; PlaceItemParts has to follow, because the
// caption font may have changed size.
void UtilKep::ApplyItemLook(int i)
{
    const CommandItem &item = m_items.at(i);
    ItemParts &parts = m_parts[i];
    const bool usable = item.enabled && m_enabled;
    // A checkable item never takes the active look.
    const bool active = i == m_activeItem && !ItemCheckableAt(i);

    Colour background = m_normalBack;
    // In the other styles the active item differs here by its caption colour only.
    if (m_style == 5 && active)
        background = ShadeColor(m_normalBack, kActiveShadeStyle5);
    // Tested last and shaded from m_normalBack again, so the unusable look replaces the active one
    // instead of adding to it.
    if (!usable)
        background = ShadeColor(m_normalBack, kUnusableShade);
    parts.background = background;

    parts.barColour = m_activeBar;
    parts.barShown = false;
    parts.tooltip = item.tooltip;

    if (m_baseCaptionSize <= 0)
        m_baseCaptionSize = 8.25f;
    parts.captionColour = !usable ? kCaptionUnusable : active ? kCaptionActive : kCaptionNormal;
    // An item with nothing in its box shows a larger caption.
    parts.captionFont = captionFont(ItemHasIcon(i) ? m_baseCaptionSize : m_baseCaptionSize + 2);

    parts.badgeText = badgeText(item.badge);
    parts.badgeBack = item.attention ? item.attentionColour : kBadgeBack;
    parts.badgeFont = commandbar::barFont(QStringLiteral("MS Sans Serif"), 8.25);
    parts.badgeTextColour = usable ? kBadgeText : kBadgeTextUnusable;

    parts.boxShown = item.visible;
    parts.usable = usable;
    parts.iconShown = item.visible && item.hasIcon;
}

// Redoes one item in its present box, without the full pass of LayoutItems. Indexes out of range
// are ignored, so callers may pass -1 for "no item" without a check.
void UtilKep::RefreshItem(int i)
{
    if (i < 0 || i >= m_itemCount || !m_items.at(i).visible)
        return;
    ApplyItemLook(i);
    PlaceItemParts(i);
    update();
}

// A disabled bar or an index out of range becomes -1, meaning no hot item. The comparison with
// m_hotItem matters because mouse moves inside one item arrive here again and again and should not
// repaint.
void UtilKep::SetHotItem(int i)
{
    if (!m_enabled || i < -1 || i >= m_itemCount)
        i = -1;
    if (i == m_hotItem)
        return;
    const int previous = m_hotItem;
    m_hotItem = i;
    RefreshItem(previous);
    RefreshItem(i);
}

// Carries out a click in a fixed order: toggle a checkable item and raise CheckClick, make the
// item active, refresh the looks, then raise click. Hidden or disabled items, and all items of a
// disabled bar, are ignored.
void UtilKep::ClickItem(int i)
{
    if (!m_enabled || i < 0 || i >= m_itemCount || !m_items.at(i).visible
        || !m_items.at(i).enabled) {
        return;
    }
    if (ItemCheckableAt(i)) {
        // The new state is stored before CheckClick goes out, so a handler that asks the bar sees
        // the same value as the signal carries.
        const bool checked = !ItemCheckedAt(i);
        SetItemCheckedAt(i, checked);
        Q_EMIT CheckClick(m_items.at(i).caption, checked);
    }
    // A copy, so the text stays valid for the click handlers even if one of them changes the
    // items.
    const QString caption = m_items.at(i).caption;
    const int previous = m_activeItem;
    m_activeItem = i;
    if (previous != i)
        RefreshItem(previous);
    RefreshItem(i);
    try {
        Q_EMIT click(caption);
    } catch (...) {
        // The host's failure while handling a mouse click stays with the host.
    }
}

bool UtilKep::ItemHasIcon(int i) const
{
    if (i < 0 || i >= m_itemCount)
        return false;
    return m_items.at(i).hasIcon || BuiltinIconSlot(m_items.at(i).key) >= 0;
}

// Prepares the icon for paintItem and paints nothing itself. The file for the item's state comes
// first, then the item's own file; if the chosen file does not load, item.picture is used.
void UtilKep::DrawItemIcon(int i)
{
    if (i < 0 || i >= m_itemCount || !m_items.at(i).hasIcon)
        return;
    const CommandItem &item = m_items.at(i);
    const float limit = commandbar::PixelsToTwips(m_iconPx);
    QString file = IconFileForState(i);
    if (file.isEmpty())
        file = item.iconFile;
    if (file.isEmpty())
        return;
    // A false result is not final: the general loading below still gets its turn.
    if (file.trimmed().toLower().endsWith(QLatin1String(".png"))
        && DrawPngIcon(i, file, limit, limit)) {
        return;
    }
    QImage picture = commandbar::LoadPictureFile(file);
    if (picture.isNull())
        picture = item.picture;
    if (picture.isNull())
        return;
    placeIcon(i, picture, QSize(m_iconPx, m_iconPx));
}

// Returns true only once the icon is placed. Width and height are limits in twips, and the item
// box must have been laid out, since an empty box is refused.
bool UtilKep::DrawPngIcon(int i, const QString &file, float width, float height)
{
    if (i < 0 || i > m_itemCapacity || !commandbar::fileExists(file))
        return false;
    const QImage image = commandbar::LoadPictureFile(file);
    if (image.isNull())
        return false;
    const QRect box = twips::toPixels(m_parts.at(i).box);
    if (box.width() <= 0 || box.height() <= 0)
        return false;
    int targetWidth = commandbar::TwipsToPixels(width);
    int targetHeight = commandbar::TwipsToPixels(height);
    // A limit that comes to less than one pixel means the size of the item box.
    if (targetWidth < 1)
        targetWidth = box.width();
    if (targetHeight < 1)
        targetHeight = box.height();
    placeIcon(i, image, QSize(targetWidth, targetHeight));
    return true;
}

// The picture made smaller to fit `limit` (never larger), smoothly, centred on the item box.
void UtilKep::placeIcon(int i, const QImage &picture, const QSize &limit)
{
    ItemParts &parts = m_parts[i];
    const QRect box = twips::toPixels(parts.box);
    const QSize size = commandbar::shrinkToFit(picture.size(), limit);
    parts.icon = size == picture.size()
                     ? picture
                     : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Relative to the corner of the box; paintItem adds the box position. A 42-pixel icon in a
    // 56-pixel box starts at 7, and one larger than the box starts at 0 rather than outside it.
    parts.iconRect = QRect(std::max((box.width() - size.width()) / 2, 0),
                           std::max((box.height() - size.height()) / 2, 0), size.width(),
                           size.height());
}

// Only records the state for paintItem. The background is kept because the patch behind the mark
// and the shades of its tick are taken from it.
void UtilKep::DrawCheckMark(int i, Colour background)
{
    ItemParts &parts = m_parts[i];
    parts.checkShown = i >= 0 && i < m_itemCount && ItemCheckableAt(i);
    parts.checked = ItemCheckedAt(i);
    parts.markBack = background;
}

void UtilKep::DrawAttentionMark(int i, Colour background)
{
    ItemParts &parts = m_parts[i];
    const CommandItem &item = m_items.at(i);
    parts.dotShown = i < m_itemCount && item.attention && item.badge < 1;
    parts.dotColour = item.attentionColour;
    parts.markBack = background;
}

// Paints in rising index order, so where items overlap the higher index ends up on top; hitTest
// walks the other way for that reason. m_loadedParts is an index, hence the inclusive bound.
void UtilKep::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_normalBack));
    if (m_stripShown)
        painter.fillRect(twips::toPixels(m_strip), toQColor(m_stripColour));
    for (int i = 0; i <= m_loadedParts && i < m_parts.size(); ++i)
        paintItem(painter, m_parts.at(i));
}

// Works from the prepared parts alone, back to front: box, icon, marks, caption, badge, bar.
// Changing this order changes what covers what and should be matched in hitTest.
void UtilKep::paintItem(QPainter &painter, const ItemParts &parts) const
{
    if (!parts.boxShown)
        return;
    const QRect box = twips::toPixels(parts.box);
    painter.fillRect(box, toQColor(parts.background));
    if (parts.iconShown && !parts.icon.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box.topLeft() + parts.iconRect.topLeft(), parts.icon);
    }

    // The marks are drawn in twips of the item box, near its top right corner.
    painter.save();
    // Set before the scaling, while coordinates are still pixels; it keeps the marks from spilling
    // over the edge of the box.
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    painter.scale(1.0 / twips::PerPixel, 1.0 / twips::PerPixel);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = box.width() * twips::PerPixel;
    if (parts.checkShown) {
        // For a width of 840 the outline starts at 840 - 244 = 596, which leaves 14 twips to the
        // right. In a very narrow box it stays at the left edge.
        const double x = std::max(width - 230 - 14, 0.0);
        const double y = 14;
        // Reaches 4 twips past the 230 outline on each side, so an icon underneath does not show
        // through the mark.
        painter.fillRect(QRectF(x - 4, 10, 238, 238), toQColor(parts.markBack));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(hairline(kCheckOutline));
        painter.drawRect(QRectF(x, y, 230, 230));
        if (parts.checked) {
            // The tick is drawn three times, one twip apart: the shaded stroke first, then a light
            // one on either side of it.
            painter.setPen(hairline(ShadeColor(parts.markBack, -55)));
            painter.drawPolyline(QPolygonF({{x + 45, y + 127}, {x + 85, y + 167},
                                            {x + 179, y + 61}}));
            painter.setPen(hairline(kCheckStroke));
            painter.drawPolyline(QPolygonF({{x + 44, y + 126}, {x + 84, y + 166},
                                            {x + 178, y + 60}}));
            painter.drawPolyline(QPolygonF({{x + 46, y + 128}, {x + 86, y + 168},
                                            {x + 180, y + 62}}));
        } else {
            // An unchecked item still shows the tick, as a single stroke shaded from its
            // background.
            painter.setPen(hairline(ShadeColor(parts.markBack, 34)));
            painter.drawPolyline(QPolygonF({{x + 44, y + 126}, {x + 84, y + 166},
                                            {x + 178, y + 60}}));
        }
    }
    if (parts.dotShown) {
        // The radius is 70 with 28 twips of space to the top and right: for a width of 840 the
        // centre is at 742, 98. The lower limit of 70 keeps the circle from crossing the left
        // edge.
        const double cx = std::max(width - 70 - 28, 70.0);
        const double cy = 98;
        // The shadow goes first, 10 twips down and right, so that the dot covers all but its rim.
        const QColor shadow = toQColor(ShadeColor(parts.markBack, -45));
        painter.setPen(shadow);
        painter.setBrush(shadow);
        painter.drawEllipse(QPointF(cx + 10, cy + 10), 70, 70);
        painter.setPen(toQColor(parts.dotColour));
        painter.setBrush(toQColor(parts.dotColour));
        painter.drawEllipse(QPointF(cx, cy), 70, 70);
    }
    // Brings back pixel coordinates and lifts the clip; the caption lies below the box and would
    // otherwise be cut off.
    painter.restore();

    if (parts.captionShown) {
        const QRect caption = twips::toPixels(parts.caption);
        painter.fillRect(caption, toQColor(parts.background));
        painter.setFont(parts.captionFont);
        painter.setPen(toQColor(parts.captionColour));
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, parts.captionText);
    }
    if (parts.badgeShown) {
        QRect badge = twips::toPixels(parts.badge);
        // The substituted font is wider than the original: "99+" widens its badge leftwards.
        const QFontMetrics metrics(parts.badgeFont, this);
        const int textWidth = metrics.horizontalAdvance(parts.badgeText);
        // QRect::right() is the last pixel inside, hence the + 1 that keeps the right edge in
        // place. With right() at 55 and a text 20 wide, left becomes 34 and the badge is 22 wide.
        if (textWidth + 2 > badge.width())
            badge.setLeft(badge.right() + 1 - textWidth - 2);
        painter.fillRect(badge, toQColor(parts.badgeBack));
        painter.setFont(parts.badgeFont);
        painter.setPen(toQColor(parts.badgeTextColour));
        painter.drawText(badge, Qt::AlignCenter, parts.badgeText);
    }
    if (parts.barShown)
        painter.fillRect(twips::toPixels(parts.bar), toQColor(parts.barColour));
}

// The part under a point, front to back; a part that cannot be used passes the mouse on to the
// bar's own surface, except the caption, which is never disabled.
UtilKep::Hit UtilKep::hitTest(const QPoint &position) const
{
    // Starts at the highest index because that item is painted last. A hit on an unusable badge or
    // box ends the search with an empty Hit; items with a lower index are not tried.
    for (int i = std::min(m_loadedParts, int(m_parts.size()) - 1); i >= 0; --i) {
        const ItemParts &parts = m_parts.at(i);
        if (!parts.boxShown)
            continue;
        if (parts.badgeShown && twips::toPixels(parts.badge).contains(position))
            return parts.usable ? Hit{i, Part::Badge} : Hit{};
        if (parts.captionShown && twips::toPixels(parts.caption).contains(position))
            return Hit{i, Part::Caption};
        if (twips::toPixels(parts.box).contains(position))
            return parts.usable ? Hit{i, Part::Box} : Hit{};
    }
    return Hit{};
}

void UtilKep::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitTest(event->position().toPoint());
    // The caption of a disabled item still gives a hit, so the item's own state is checked again
    // before it turns hot.
    const bool usable = hit.index >= 0 && hit.index < m_itemCount
                        && m_items.at(hit.index).visible && m_items.at(hit.index).enabled;
    SetHotItem(usable ? hit.index : -1);
}

void UtilKep::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = hitTest(event->position().toPoint());
}

void UtilKep::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Hit pressed = m_pressed;
    // Cleared before the click runs, so one press cannot serve a second release, even if a handler
    // processes events.
    m_pressed = Hit{};
    // Releasing somewhere else cancels the click, as with an ordinary button.
    if (pressed.index < 0 || !(hitTest(event->position().toPoint()) == pressed))
        return;
    try {
        ClickItem(pressed.index);
    } catch (...) {
        // A failing CheckClick handler ends the click; nothing may escape into the event loop.
    }
}

// One widget covers the whole bar, so the tooltip is chosen here by the item under the mouse. An
// empty tip also hides one still open from another item, and returning true keeps QWidget from
// showing its own.
bool UtilKep::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitTest(help->pos());
        const QString tip = hit.index >= 0 ? m_parts.at(hit.index).tooltip : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}
