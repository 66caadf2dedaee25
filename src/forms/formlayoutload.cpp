#include "forms/formlayout.h"

#include "platform/ado/recordset.h"
#include "platform/ui/twips.h"
#include "base/blanks.h"
#include "forms/controltypes.h"
#include "forms/formlayoutrows.h"
#include "settings/globals.h"
#include "forms/latebound.h"
#include "errors/passover.h"
#include "utilities/textutils.h"
#include "database/db_dll.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QWidget>

using namespace formlayout;

namespace {

// A failure that skips the rest of one control (or of the window rows).
struct Skip
{};

class Reader
{
public:
    Reader(const WindowKeys &keys, const QString &control)
        : m_keys(keys)
        , m_control(control)
    {}

    // VALOR of every row of the identity, in the order they were written; empty when the
    // control is not concerned by this call or nothing was saved.
    QStringList values(const RowKey &row, bool anyControl = false) const
    {
        if (!anyControl && !m_control.isEmpty()
            && !controls::sameName(m_control, row.nombre))
            return {};
        DB_Dll &db = gDB_Dll();
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM with(nolock) ")
                              + rowCondition(m_keys, row) + QStringLiteral(" ORDER BY id"),
                          rs, std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                          true);
        QStringList found;
        if (rs.state() == ado::adStateOpen) {
            for (; !rs.eof(); rs.moveNext())
                found << rs.value(QStringLiteral("VALOR")).toString();
        }
        db.CierraRecordset(rs);
        return found;
    }
    std::optional<QString> first(const RowKey &row, bool anyControl = false) const
    {
        const QStringList found = values(row, anyControl);
        return found.isEmpty() ? std::nullopt : std::optional<QString>(found.first());
    }

private:
    WindowKeys m_keys;
    QString m_control;
};

double number(const QString &valor)
{
    const std::optional<double> n = numberOf(valor);
    if (!n)
        throw Skip();
    return *n;
}

void put(QObject *control, const QString &property, const QVariant &value)
{
    if (!latebound::set(control, property, value))
        throw Skip();
}

void restoreListView(QWidget *control, const Reader &reader, const QString &tipo,
                     const QString &nombre)
{
    if (latebound::get(control, QStringLiteral("Checkboxes")).value_or(false).toBool())
        return;
    auto *view = qobject_cast<QTreeView *>(control);
    if (!view || !view->model())
        throw Skip();
    QHeaderView *header = view->header();
    const int columns = view->model()->columnCount(view->rootIndex());
    for (int c = 0; c < columns; ++c) {
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        if (const auto width = reader.first({tipo, nombre, caption, QStringLiteral("ColWidth")}))
            header->resizeSection(c, twips::toPixels(number(*width)));
        const auto position = reader.first({tipo, nombre, caption,
                                            QStringLiteral("ColPosition")});
        const int to = position ? int(number(*position)) - 1 : -1;
        if (to >= 0 && to < columns)
            header->moveSection(header->visualIndex(c), to);
    }
}

void restoreGrid(QWidget *control, const Reader &reader, const QString &tipo,
                 const QString &nombre)
{
    for (const QString &property : {QStringLiteral("PageSize"), QStringLiteral("CamposSel")}) {
        if (const auto valor = reader.first({tipo, nombre, QString(), property}))
            put(control, property, trimBlanks(*valor));
    }
    const QStringList widths = reader.values({tipo, nombre, QString(),
                                              QStringLiteral("ColWidth")});
    if (widths.isEmpty())
        return;
    auto *grid = latebound::get(control, QStringLiteral("MsFlexGrid"))
                     .value_or(QVariant())
                     .value<QObject *>();
    const auto setWidth = [&](int column, double width) {
        if (!latebound::call(grid, QStringLiteral("ColWidth"), {column, width}))
            throw Skip();
    };
    for (int k = 0; k < widths.size(); ++k) {
        setWidth(k, number(widths.at(k)));
        QCoreApplication::processEvents();
    }
    setWidth(int(widths.size()) - 1, 0);
}

void restoreControl(QWidget *control, const QString &kind, const Reader &reader)
{
    const QString tipo = controls::typeName(control);
    const QString nombre = nameOf(control);
    const QString dataField = dataFieldOf(control, kind);
    if (kind == TextBox) {
        if (const auto valor = reader.first({tipo, nombre, dataField, QStringLiteral("Text")}))
            put(control, QStringLiteral("Text"), trimBlanks(*valor));
    } else if (kind == CheckBox) {
        if (const auto valor = reader.first({tipo, nombre, dataField, QStringLiteral("Value")}))
            put(control, QStringLiteral("Value"), number(*valor));
    } else if (kind == OptionButton) {
        if (const auto valor = reader.first({tipo, nombre, dataField, QStringLiteral("Value")}))
            put(control, QStringLiteral("Value"), TextoABool(trimBlanks(*valor)));
    } else if (kind == ComboBox) {
        // The templates box keeps the choice its window makes.
        if (controls::sameName(nombre, QStringLiteral("CboPlantilla")))
            return;
        const auto valor = reader.first({tipo, nombre, dataField, QStringLiteral("ListIndex")});
        if (valor && number(*valor) > 0)
            put(control, QStringLiteral("ListIndex"), number(*valor));
    } else if (kind == ListView) {
        restoreListView(control, reader, tipo, nombre);
    } else if (kind == Grid) {
        restoreGrid(control, reader, tipo, nombre);
    }
}

// A window that cannot be resized gets back its position only.
bool tamanoFijo(const QWidget *window)
{
    const auto border = latebound::get(const_cast<QWidget *>(window),
                                        QStringLiteral("BorderStyle"));
    if (border) {
        const int style = border->toInt();
        return style == 1 || style == 3 || style == 4;
    }
    return window->minimumSize() == window->maximumSize();
}

void restoreWindow(QWidget *window, const Reader &reader)
{
    const QString nombre = controls::windowName(window);
    const auto saved = [&](const char *property) {
        return reader.first({nombre, nombre, QString(), QString::fromLatin1(property)}, true);
    };
    if (const auto top = saved("Top"))
        window->move(window->x(), twips::toPixels(number(*top)));
    if (const auto left = saved("Left"))
        window->move(twips::toPixels(number(*left)), window->y());
    if (!tamanoFijo(window)) {
        if (const auto width = saved("Width"))
            window->resize(twips::toPixels(number(*width)), window->height());
        if (const auto height = saved("Height"))
            window->resize(window->width(), twips::toPixels(number(*height)));
    }
}

constexpr int MinimumSize = 3500;   // twips

// In twips, as the family's rule reads: a window left off the screen comes back to its edge,
// and none is narrower or lower than 3500.
void keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const int screenWidth = twips::fromPixels(screen->geometry().width());
    const int screenHeight = twips::fromPixels(screen->geometry().height());
    int left = twips::fromPixels(window->x());
    int top = twips::fromPixels(window->y());
    int width = twips::fromPixels(window->width());
    int height = twips::fromPixels(window->height());
    if (left < 0 || left > screenWidth)
        left = 0;
    if (top < 0 || top > screenHeight)
        top = 0;
    if (width > screenWidth)
        width = screenWidth;
    // The smallest size in whole pixels that is not below the family's minimum.
    const int smallest = (MinimumSize + twips::PerPixel - 1) / twips::PerPixel;
    window->move(twips::toPixels(left), twips::toPixels(top));
    window->resize(qMax(twips::toPixels(width), smallest),
                   qMax(twips::toPixels(height), smallest));
}

} // namespace

void CargaConfigForm(QWidget *ventana, const QString &sufijo, const QString &control)
{
    if (!ventana)
        return;
    const Reader reader(windowKeys(ventana, sufijo), control);
    for (QWidget *c : controls::controlsOf(ventana)) {
        const QString kind = kindOf(c);
        if (kind.isEmpty() || kind == ListBox)
            continue;
        passingOver().run([&] {
            try {
                restoreControl(c, kind, reader);
            } catch (const Skip &) {
            }
        });
    }
    if (!sufijo.isEmpty())
        return;
    passingOver().run([&] {
        try {
            restoreWindow(ventana, reader);
        } catch (const Skip &) {
            return;
        }
        keepOnScreen(ventana);
    });
}
