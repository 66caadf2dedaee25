// Where the items of the command bar go: orientation, positions, gaps between items and groups,
// and the caption, badge and bar placed around each item box. All lengths are twips.
#include "controls/commandbar/utilkep.h"

#include "controls/commandbar/barunits.h"

#include <QFontMetricsF>

namespace {
constexpr float kDesignedItemWidth = 840;   // item box 0 as designed
// Only a fallback: LayoutItems uses it while m_itemHeight is zero or negative.
constexpr float kDesignedItemHeight = 720;
constexpr float kHorizontalStart = 120;
constexpr float kHorizontalTopShift = -60;
constexpr float kHorizontalSpacing = 120;
constexpr float kVerticalLeft = 120;
constexpr float kVerticalStart = 80;
constexpr float kCaptionAllowance = 400;
constexpr float kPreferredCaptionGap = 20;
constexpr float kBottomMargin = 60;
constexpr float kHorizontalStrip = 975;
constexpr float kVerticalStrip = 1020;
constexpr int kStripShade = 28;
constexpr float kCaptionOffset = 10;
constexpr float kCaptionMinimum = 400;
constexpr float kCaptionMargin = 45;
constexpr float kCaptionFitMargin = 20;
constexpr float kBarOffset = 80;
constexpr float kBarWidth = 60;
} // namespace

// Prepares parts 0 to n, with a negative n standing for 18. m_loadedParts is the highest prepared
// index, not a count, hence the size n + 1 and the loops that run to it inclusively. Every
// prepared part is left hidden, so the items must be laid out again before they show.
void UtilKep::EnsureItemParts(int n)
{
    if (n < 0)
        n = 18;
    if (n < m_loadedParts)
        return;
    if (m_parts.size() < n + 1)
        m_parts.resize(n + 1);
    for (int i = 0; i <= n; ++i)
        hideParts(i);
    // The designed caption label: the platform's default label font size, centred.
    if (m_baseCaptionSize <= 0)
        m_baseCaptionSize = 8.25f;
    m_loadedParts = n;
}

// Clears the shown flags only; box, text and fonts keep their last values. With boxShown off,
// paintItem and hitTest skip the whole part.
void UtilKep::hideParts(int i)
{
    ItemParts &parts = m_parts[i];
    parts.boxShown = false;
    parts.iconShown = false;
    parts.captionShown = false;
    parts.badgeShown = false;
    parts.barShown = false;
    parts.checkShown = false;
    parts.dotShown = false;
}

int UtilKep::CountVisibleItems() const
{
    int count = 0;
    for (int i = 0; i < m_itemCount; ++i) {
        if (m_items.at(i).visible)
            ++count;
    }
    return count;
}

// Rebuilds the bar in one pass: orientation, strip, then the items in index order, with x or y as
// a running position. Hidden items do not advance it, so they leave no hole.
void UtilKep::LayoutItems()
{
    // While suspended, only the request is recorded and nothing moves.
    if (m_layoutSuspended > 0) {
        m_layoutPending = true;
        return;
    }
    const float w = kDesignedItemWidth;
    const float h = m_itemHeight > 0 ? m_itemHeight : kDesignedItemHeight;
    const float top = m_topOffset + kHorizontalTopShift;
    const float innerWidth = float(width() * twips::PerPixel);
    const float innerHeight = float(height() * twips::PerPixel);

    // A square control counts as horizontal. m_horizontal matters only while m_autoOrientacion is
    // off.
    m_layoutHorizontal = m_autoOrientacion ? innerWidth >= innerHeight : m_horizontal;
    const bool horizontal = m_layoutHorizontal;

    m_stripShown = false;
    m_stripColour = commandbar::ShadeColor(m_normalBack, kStripShade);
    // The strip covers what lies beyond the band of items: an inner height of 1500 gives a strip
    // from 975 that is 525 high.
    if (horizontal && innerHeight > kHorizontalStrip) {
        m_strip = QRectF(0, kHorizontalStrip, innerWidth, innerHeight - kHorizontalStrip);
        m_stripShown = true;
    } else if (!horizontal && innerWidth > kVerticalStrip) {
        m_strip = QRectF(kVerticalStrip, 0, innerWidth - kVerticalStrip, innerHeight);
        m_stripShown = true;
    }

    float x = kHorizontalStart;
    float y = m_topOffset + kVerticalStart;
    float step = m_itemGap;
    if (!horizontal && m_showCaptions) {
        // Only the gap under the captions yields to a short control.
        const int n = CountVisibleItems();
        float gap = kPreferredCaptionGap;
        // With one item there is nothing to share and n - 1 would be zero. Example: height 3860,
        // offset 10, four items of 520 leave 3860 - 60 - 90 - 2080 - 1600 = 30, so each gap is 10
        // instead of 20. A negative result becomes 0, and the items then run past the bottom
        // rather than overlap.
        if (n > 1) {
            const float room = (innerHeight - kBottomMargin - (m_topOffset + kVerticalStart)
                                - n * h - n * kCaptionAllowance)
                               / (n - 1);
            if (room < kPreferredCaptionGap)
                gap = room;
            if (gap < 0)
                gap = 0;
        }
        step = kCaptionAllowance + gap + m_itemGap;
    }

    const QString groupBreak = m_groupBreak.trimmed().toUpper();
    // There can be more parts than items; hiding the surplus keeps a removed item from staying on
    // screen.
    for (int i = 0; i <= m_loadedParts; ++i) {
        if (i >= m_itemCount || !m_items.at(i).visible) {
            hideParts(i);
            continue;
        }
        ItemParts &parts = m_parts[i];
        parts.box = horizontal ? QRectF(x, top, w, h) : QRectF(kVerticalLeft, y, w, h);
        parts.bar = QRectF(parts.box.left(), parts.box.top(), kBarWidth, h);
        // The look must come before the placing: PlaceItemParts measures parts.captionFont and
        // hands parts.background to the marks, and both are set here.
        ApplyItemLook(i);
        PlaceItemParts(i);
        if (horizontal)
            x += w + kHorizontalSpacing + m_itemGap;
        else
            y += h + step;
        // The extra gap follows a visible item with the break key; a hidden one was skipped above
        // and adds nothing.
        if (m_groupGap > 0 && !groupBreak.isEmpty()
            && m_items.at(i).key.toUpper() == groupBreak) {
            (horizontal ? x : y) += m_groupGap;
        }
    }
    update();
}

// Derives the other rectangles from parts.box, so box and caption font must be set already.
// RefreshItem relies on this to redo one item without moving it.
void UtilKep::PlaceItemParts(int i)
{
    const CommandItem &item = m_items.at(i);
    ItemParts &parts = m_parts[i];
    const float left = float(parts.box.left());
    const float top = float(parts.box.top());
    const float w = float(parts.box.width());
    const float h = float(parts.box.height());

    const QFontMetricsF metrics(parts.captionFont, this);
    // The height of "Ag" is the font's line height.
    float captionHeight = float(metrics.height() * twips::PerPixel) + kCaptionMargin;
    if (captionHeight < kCaptionMinimum)
        captionHeight = kCaptionMinimum;
    parts.caption = QRectF(left, top + h + kCaptionOffset, w, captionHeight);
    // No-break spaces: a fitted caption never breaks inside.
    parts.captionText = FitCaption(i, item.caption, w - kCaptionFitMargin)
                            .replace(u' ', QChar(0xA0));
    parts.captionShown = m_showCaptions;

    // Spans box and caption: a height of 520 and a caption of 400 give 520 + 10 + 400 = 930.
    parts.bar = QRectF(left - kBarOffset, top, kBarWidth,
                       float(parts.caption.bottom()) - top);

    if (item.badge > 0 || !item.attention)
        parts.badge = QRectF(left + w - 315, top + 75, 240, 225);
    else
        parts.badge = QRectF(left + w - 210, top + 60, 180, 180);
    // Badge and dot exclude each other: DrawAttentionMark shows its dot only for a count below 1.
    parts.badgeShown = item.badge > 0;

    if (item.hasIcon)
        DrawItemIcon(i);
    DrawCheckMark(i, parts.background);
    DrawAttentionMark(i, parts.background);
}
