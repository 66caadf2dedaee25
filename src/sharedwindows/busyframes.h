#pragma once

#include <QPixmap>
#include <QSize>

// Frame `frame` (from 0) of a spinning busy indicator: `count` spokes, one brighter per frame,
// so that the `count` frames shown in turn make one full turn.
QPixmap busyFrame(int frame, int count, QSize size);
