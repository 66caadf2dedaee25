#pragma once

#include <QFont>
#include <QString>

namespace commandbar {

// A font of the family the bar names, or, when this machine lacks it (the Windows faces "Segoe
// UI" and "MS Sans Serif"), of a face with Windows-like metrics, so that captions fit as they do
// there.
QFont barFont(const QString &family, double pointSize);

} // namespace commandbar
