#include "forms/controltypes.h"

#include <QMetaObject>
#include <QWidget>

namespace controls {

namespace {

struct Kind
{
    const char *qtClass;
    const char *type;
    bool container;   // its children are controls of the window too
};

// Looked up along the class chain from the control's own class upwards, so that a subclass
// (QTextBrowser of QTextEdit, a line edit of ours) takes the nearest name.
constexpr Kind Kinds[] = {
    {"QLineEdit", "TextBox", false},
    {"QTextBrowser", "WebBrowser", false},
    {"QTextEdit", "TextBox", false},
    {"QPlainTextEdit", "TextBox", false},
    {"QCheckBox", "CheckBox", false},
    {"QRadioButton", "OptionButton", false},
    {"QPushButton", "CommandButton", false},
    {"QComboBox", "ComboBox", false},
    {"QListWidget", "ListBox", false},
    {"QListView", "ListBox", false},
    {"QTreeWidget", "ListView", false},
    {"QTreeView", "ListView", false},
    {"QTableWidget", "MSFlexGrid", false},
    {"QTableView", "MSFlexGrid", false},
    {"QLabel", "Label", false},
    {"QGroupBox", "Frame", true},
    {"QTabWidget", "SSTab", true},
    {"QStatusBar", "StatusBar", false},
    {"QProgressBar", "ProgressBar", false},
    {"UtilKep", "UtilKepBar", false},
};

QString withoutNamespace(const char *className)
{
    const QString name = QString::fromLatin1(className);
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

const Kind *kindOf(const QObject *control)
{
    for (const QMetaObject *meta = control->metaObject(); meta; meta = meta->superClass()) {
        const QString name = withoutNamespace(meta->className());
        for (const Kind &kind : Kinds) {
            if (name == QLatin1String(kind.qtClass))
                return &kind;
        }
    }
    return nullptr;
}

// Qt's plain holders of other widgets; every other widget (a tab bar, a spin box, a control of
// ours) keeps its parts to itself.
constexpr const char *Holders[] = {"QWidget", "QFrame", "QStackedWidget", "QScrollArea",
                                   "QSplitter", "QDockWidget", "QMainWindow", "QToolBox"};

bool holdsControls(const QWidget *widget)
{
    if (const Kind *kind = kindOf(widget))
        return kind->container;
    const QLatin1String className(widget->metaObject()->className());
    for (const char *holder : Holders) {
        if (className == QLatin1String(holder))
            return true;
    }
    return false;
}

void collect(const QObject *parent, QList<QWidget *> &out)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            out.append(widget);
        if (holdsControls(widget))
            collect(widget, out);
    }
}

} // namespace

QString typeName(const QObject *control)
{
    if (!control)
        return QString();
    if (const Kind *kind = kindOf(control))
        return QString::fromLatin1(kind->type);
    return withoutNamespace(control->metaObject()->className());
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isType(const QObject *control, const QString &type)
{
    return sameName(typeName(control), type);
}

bool isTypeOf(const QObject *control, const QStringList &types)
{
    return types.contains(typeName(control), Qt::CaseInsensitive);
}

QList<QWidget *> controlsOf(const QWidget *window)
{
    QList<QWidget *> out;
    if (window)
        collect(window, out);
    return out;
}

QWidget *controlNamed(const QWidget *window, const QString &name)
{
    for (QWidget *control : controlsOf(window)) {
        if (sameName(control->objectName(), name))
            return control;
    }
    return nullptr;
}

QObject *objectNamed(const QObject *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    for (QObject *child : parent->findChildren<QObject *>()) {
        if (sameName(child->objectName(), name))
            return child;
    }
    return nullptr;
}

QString windowName(const QWidget *window)
{
    if (!window)
        return QString();
    return window->objectName().isEmpty() ? typeName(window) : window->objectName();
}

} // namespace controls
