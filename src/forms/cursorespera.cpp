#include "forms/cursorespera.h"

#include <QApplication>

#include <atomic>

namespace {

std::atomic<int> mostrados{0};

} // namespace

CursorEspera::CursorEspera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++mostrados;
}

CursorEspera::~CursorEspera()
{
    --mostrados;
    QApplication::restoreOverrideCursor();
}

bool CursorEspera::activo()
{
    return mostrados > 0;
}
