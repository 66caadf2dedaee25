#include "forms/standardmembers.h"

#include "forms/controltypes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

namespace standardmembers {

namespace {

std::optional<int> wholeNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number != int(number))
        return std::nullopt;
    return int(number);
}

Member text()
{
    return {[](QObject *o) -> QVariant {
                if (auto *plain = qobject_cast<QPlainTextEdit *>(o))
                    return plain->toPlainText();
                if (auto *rich = qobject_cast<QTextEdit *>(o))
                    return rich->toPlainText();
                return QVariant();
            },
            [](QObject *o, const QVariant &value) {
                if (auto *plain = qobject_cast<QPlainTextEdit *>(o))
                    plain->setPlainText(value.toString());
                else if (auto *rich = qobject_cast<QTextEdit *>(o))
                    rich->setPlainText(value.toString());
                else
                    return false;
                return true;
            }};
}

Member checkValue()
{
    return {[](QObject *o) -> QVariant {
                auto *box = qobject_cast<QCheckBox *>(o);
                if (!box)
                    return QVariant();
                switch (box->checkState()) {
                case Qt::Checked:
                    return 1;
                case Qt::PartiallyChecked:
                    return 2;
                default:
                    return 0;
                }
            },
            [](QObject *o, const QVariant &value) {
                auto *box = qobject_cast<QCheckBox *>(o);
                const std::optional<int> n = wholeNumber(value);
                if (!box || !n || *n < 0 || *n > 2)
                    return false;
                static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked,
                                                        Qt::PartiallyChecked};
                box->setCheckState(states[*n]);
                return true;
            }};
}

Member optionValue()
{
    return {[](QObject *o) -> QVariant {
                auto *button = qobject_cast<QAbstractButton *>(o);
                return button ? QVariant(button->isChecked()) : QVariant();
            },
            [](QObject *o, const QVariant &value) {
                auto *button = qobject_cast<QAbstractButton *>(o);
                if (!button || !value.canConvert<bool>())
                    return false;
                button->setChecked(value.toBool());
                return true;
            }};
}

Member listIndex()
{
    return {[](QObject *o) -> QVariant {
                auto *combo = qobject_cast<QComboBox *>(o);
                return combo ? QVariant(combo->currentIndex()) : QVariant();
            },
            [](QObject *o, const QVariant &value) {
                auto *combo = qobject_cast<QComboBox *>(o);
                const std::optional<int> n = wholeNumber(value);
                if (!combo || !n || *n < -1 || *n >= combo->count())
                    return false;
                combo->setCurrentIndex(*n);
                return true;
            }};
}

// A flat-look setting: the skin's style sheet selects on it, so the widget is polished again.
Member lookSetting(const char *name, int designValue)
{
    return {[name, designValue](QObject *o) -> QVariant {
                const QVariant value = o->property(name);
                return value.isValid() ? value : QVariant(designValue);
            },
            [name](QObject *o, const QVariant &value) {
                auto *widget = qobject_cast<QWidget *>(o);
                const std::optional<int> n = wholeNumber(value);
                if (!widget || !n)
                    return false;
                widget->setProperty(name, *n);
                widget->style()->unpolish(widget);
                widget->style()->polish(widget);
                widget->update();
                return true;
            }};
}

QString keyOf(const QString &type, const QString &name)
{
    return type.toLower() + u'.' + name.toLower();
}

const QHash<QString, Member> &members()
{
    static const QHash<QString, Member> table = [] {
        QHash<QString, Member> t;
        t.insert(keyOf(QStringLiteral("TextBox"), QStringLiteral("Text")), text());
        t.insert(keyOf(QStringLiteral("CheckBox"), QStringLiteral("Value")), checkValue());
        t.insert(keyOf(QStringLiteral("OptionButton"), QStringLiteral("Value")), optionValue());
        t.insert(keyOf(QStringLiteral("ComboBox"), QStringLiteral("ListIndex")), listIndex());
        t.insert(keyOf(QStringLiteral("TextBox"), QStringLiteral("BorderStyle")),
                 lookSetting("BorderStyle", 1));
        for (const char *type : {"TextBox", "ComboBox", "CommandButton"}) {
            t.insert(keyOf(QString::fromLatin1(type), QStringLiteral("Appearance")),
                     lookSetting("Appearance", 1));
        }
        t.insert(keyOf(QStringLiteral("CommandButton"), QStringLiteral("Style")),
                 lookSetting("Style", 0));
        return t;
    }();
    return table;
}

} // namespace

const Member *find(QObject *control, const QString &name)
{
    if (!control)
        return nullptr;
    const auto it = members().constFind(keyOf(controls::typeName(control), name));
    return it == members().constEnd() ? nullptr : &it.value();
}

} // namespace standardmembers
