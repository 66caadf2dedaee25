#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>

// The frames of a spinning busy indicator: `count` spokes, one brighter per frame, so that the
// frames shown in turn make one full turn.
QList<QPixmap> busyFrames(int count, QSize size);
