#include "platform/ui/waitcursor.h"

#include <QApplication>

#include <atomic>

namespace ui {

namespace {

std::atomic<int> shown{0};

} // namespace

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++shown;
}

WaitCursor::~WaitCursor()
{
    --shown;
    QApplication::restoreOverrideCursor();
}

bool WaitCursor::showing()
{
    return shown > 0;
}

} // namespace ui
