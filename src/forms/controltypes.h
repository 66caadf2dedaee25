// Generic control access: `forms/controltypes` gives each Qt widget the family's type name from
// one table ("TextBox", "CheckBox", "ComboBox", "ListView", `UtilKep` → "UtilKepBar"…; a
// subclass takes its base's name) and lists a window's controls (named widgets, depth first,
// never inside a control's own parts or other windows). `forms/latebound` reads and writes
// properties and calls methods by name, ignoring case: declared Qt properties and invokable
// methods, then the family's members of standard controls (`standardmembers`), then dynamic
// properties; a missing member is passed over.

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// The family reaches a window's controls by their type names ("TextBox", "CheckBox",
// "ListView", "UtilKepBar"…). These functions give Qt's widgets those names and list a
// window's controls as the family's programs see them.
namespace controls {

// The family's type name of a control: Qt's standard widgets by the table in controltypes.cpp
// (a subclass takes its base's name), any other class by its own name without namespace.
QString typeName(const QObject *control);

// Names, type names and property names compare without regard to letter case.
bool sameName(const QString &a, const QString &b);
bool isType(const QObject *control, const QString &type);
bool isTypeOf(const QObject *control, const QStringList &types);

// The window's controls in its own order (creation order, depth first): every named child
// widget that is not a window of its own nor one of Qt's inner parts ("qt_" names). The parts
// of a control (a combo box's editor, a list's scroll bars, the inside of a control of ours) are
// not controls of the window.
QList<QWidget *> controlsOf(const QWidget *window);

// The first control of the window with that name; nullptr when none.
QWidget *controlNamed(const QWidget *window, const QString &name);

// The first object below `parent` (widget or not) with that name; nullptr when none.
QObject *objectNamed(const QObject *parent, const QString &name);

// A window's name: its object name, or its type name when it has none.
QString windowName(const QWidget *window);

} // namespace controls
