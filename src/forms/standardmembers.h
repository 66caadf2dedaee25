#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QObject;

// The family's members that Qt's standard controls carry under another name or form: a check
// box's Value (0 clear, 1 ticked, 2 greyed), an option button's Value, a combo box's ListIndex,
// a multi-line text box's Text, and the flat-look settings (BorderStyle, Appearance, Style),
// which are kept as dynamic properties for the window's skin to draw.
namespace standardmembers {

struct Member
{
    std::function<QVariant(QObject *)> get;
    std::function<bool(QObject *, const QVariant &)> set;
};

// The member of that name for this control (by its type name); nullptr when there is none.
const Member *find(QObject *control, const QString &name);

} // namespace standardmembers
