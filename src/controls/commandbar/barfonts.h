#pragma once

#include <QFont>
#include <QString>

namespace commandbar {

// A plain font of the family the bar names. A Windows face this machine lacks ("Segoe UI",
// "MS Sans Serif") is drawn with an installed one of like metrics (skin::registerFontSubstitutes),
// so that captions fit as they do there.
QFont barFont(const QString &family, double pointSize);

} // namespace commandbar
