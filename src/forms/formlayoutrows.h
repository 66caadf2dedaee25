#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QObject;
class QWidget;

// The row format of TA_CONFIG_FORM, shared by the saving and the restoring of layouts.
namespace formlayout {

// The control kinds that have rows (the family's type names).
extern const QString TextBox;
extern const QString CheckBox;
extern const QString OptionButton;
extern const QString ComboBox;
extern const QString ListBox;
extern const QString ListView;
extern const QString Grid;       // "KQDBGRID"

// FORMULARIO and USUARIO of a window's rows.
struct WindowKeys
{
    QString formulario;   // the window's name and the suffix
    QString usuario;      // gUsuarioActivo, empty for a suffix holding "@"
};
WindowKeys windowKeys(const QWidget *window, const QString &suffix);

// One row's identity; several rows may share one (list items, grid columns).
struct RowKey
{
    QString tipo;
    QString nombre;
    QString dataField;
    QString propiedad;
};

// The kind of the control among those with rows; empty for any other.
QString kindOf(const QObject *control);
// DATAFIELD of a control's rows (list views: one per column, given by the caller).
QString dataFieldOf(QObject *control, const QString &kind);
// The control's name as its rows hold it.
QString nameOf(const QObject *control);

// The keys fitted to their column widths (FORMULARIO 100, the others 50), as written and as
// looked up.
QString fitForm(const QString &formulario);
QString fitKey(const QString &key);

// "WHERE FORMULARIO = … AND USUARIO = …" and the full identity of one row, as SQL.
QString windowCondition(const WindowKeys &keys, bool fitted);
QString rowCondition(const WindowKeys &keys, const RowKey &row);

// Numbers and Booleans in VALOR: the text form of the regional settings, read back by them
// (nullopt when the text is no number).
QString valueText(const QVariant &value);
std::optional<double> numberOf(const QString &valor);

} // namespace formlayout
