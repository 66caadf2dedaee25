#pragma once

#include <QIcon>

// The icon of the notice box and the picture viewer.
QIcon iconoVentana();
