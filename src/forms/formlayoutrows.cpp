#include "forms/formlayoutrows.h"

#include "platform/text/regional.h"
#include "base/blanks.h"
#include "forms/controltypes.h"
#include "settings/globals.h"
#include "forms/latebound.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QWidget>

namespace formlayout {

const QString TextBox = QStringLiteral("TextBox");
const QString CheckBox = QStringLiteral("CheckBox");
const QString OptionButton = QStringLiteral("OptionButton");
const QString ComboBox = QStringLiteral("ComboBox");
const QString ListBox = QStringLiteral("ListBox");
const QString ListView = QStringLiteral("ListView");
const QString Grid = QStringLiteral("KQDBGRID");

namespace {

QString textProperty(QObject *control, const QString &name)
{
    return latebound::get(control, name).value_or(QVariant()).toString();
}

} // namespace

WindowKeys windowKeys(const QWidget *window, const QString &suffix)
{
    return {controls::windowName(window) + suffix,
            suffix.contains(u'@') ? QString() : gUsuarioActivo};
}

QString kindOf(const QObject *control)
{
    for (const QString &kind : {TextBox, CheckBox, OptionButton, ComboBox, ListBox, ListView,
                                Grid}) {
        if (controls::isType(control, kind))
            return kind;
    }
    return QString();
}

QString dataFieldOf(QObject *control, const QString &kind)
{
    const bool member = gUtil().EsArrayControl(control);
    if (kind == CheckBox && member)
        return textProperty(control, QStringLiteral("Index"));
    if (kind == OptionButton)
        return member ? textProperty(control, QStringLiteral("Index")) : nameOf(control);
    if (kind == TextBox || kind == CheckBox || kind == ComboBox || kind == ListBox)
        return textProperty(control, QStringLiteral("DataField"));
    return QString();
}

QString nameOf(const QObject *control)
{
    return control->objectName();
}

QString fitForm(const QString &formulario)
{
    return gUtil().AjustaTexto(formulario, 100);
}

QString fitKey(const QString &key)
{
    return gUtil().AjustaTexto(key, 50);
}

QString windowCondition(const WindowKeys &keys, bool fitted)
{
    return QStringLiteral(" WHERE FORMULARIO = ")
        + DB_Dll::textLiteral(fitted ? fitForm(keys.formulario) : keys.formulario)
        + QStringLiteral(" AND USUARIO = ")
        + DB_Dll::textLiteral(fitted ? fitKey(keys.usuario) : keys.usuario);
}

QString rowCondition(const WindowKeys &keys, const RowKey &row)
{
    return windowCondition(keys, true) + QStringLiteral(" AND TIPOOBJETO = ")
        + DB_Dll::textLiteral(fitKey(row.tipo)) + QStringLiteral(" AND NOMBRE = ")
        + DB_Dll::textLiteral(fitKey(row.nombre))
        + QStringLiteral(" AND DATAFIELD = ") + DB_Dll::textLiteral(fitKey(row.dataField))
        + QStringLiteral(" AND PROPIEDAD = ") + DB_Dll::textLiteral(fitKey(row.propiedad));
}

QString valueText(const QVariant &value)
{
    return gUtil().TextoDeCampo(value);
}

std::optional<double> numberOf(const QString &valor)
{
    bool ok = false;
    const double number = text::regional().parseNumber(trimBlanks(valor), &ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace formlayout
