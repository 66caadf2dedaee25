// The command bar's own life: creation, initialisation, resize and loss of focus.
#include "controls/commandbar/utilkep.h"

UtilKep::UtilKep(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    initialise();
    initProperties();
    // Bars are built in code, never loaded from design data: nothing else would resolve the
    // default items' icons.
    RefreshIcons();
}

void UtilKep::initialise()
{
    EnsureItemCapacity(18);
    EnsureItemParts(m_itemCapacity);
    ApplyCaptionFont();
    LayoutItems();
}

void UtilKep::ActualizarBotones()
{
    initialise();
}

void UtilKep::resizeEvent(QResizeEvent *)
{
    LayoutItems();
}

void UtilKep::focusOutEvent(QFocusEvent *)
{
    m_activeItem = -1;
    m_hotItem = -1;
    LayoutItems();
}
