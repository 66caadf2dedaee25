#include "forms/formlayout.h"

#include "base/programfolders.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "forms/controltypes.h"
#include "forms/formlayoutrows.h"
#include "forms/latebound.h"
#include "platform/ui/twips.h"
#include "settings/globals.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeView>
#include <QWidget>

using namespace formlayout;

namespace {

struct Row
{
    RowKey key;
    QString valor;
};

class RowList
{
public:
    RowList(QString tipo, QString nombre)
        : m_tipo(std::move(tipo))
        , m_nombre(std::move(nombre))
    {}

    void add(const QString &dataField, const QString &propiedad, const QVariant &valor)
    {
        m_rows.append({{m_tipo, m_nombre, dataField, propiedad}, valueText(valor)});
    }
    // A value the control lacks gives no row.
    void addFound(const QString &dataField, const QString &propiedad,
                  const std::optional<QVariant> &valor)
    {
        if (valor)
            add(dataField, propiedad, *valor);
    }
    QList<Row> rows() const { return m_rows; }

private:
    QString m_tipo;
    QString m_nombre;
    QList<Row> m_rows;
};

// The first box of the "Txtfields" array holds the record's key when it is bound to one of
// these fields: it is never saved.
bool esCajaClave(QObject *control, const QString &dataField)
{
    if (!controls::sameName(nameOf(control), QStringLiteral("Txtfields"))
        || !gUtil().EsArrayControl(control)
        || latebound::get(control, QStringLiteral("Index")).value_or(-1).toInt() != 0)
        return false;
    return gUtil().EstaEnLista(dataField, {QStringLiteral("Codigo"), QStringLiteral("Cuenta")})
        || gUtil().EstaEnLista(dataField.left(2), {QStringLiteral("ID")});
}

void listBoxRows(QWidget *control, const QString &dataField, RowList &rows)
{
    auto *view = qobject_cast<QListView *>(control);
    if (!view || !view->model())
        return;
    const QAbstractItemModel *model = view->model();
    for (int i = 0; i < model->rowCount(view->rootIndex()); ++i) {
        const QModelIndex index = model->index(i, view->modelColumn(), view->rootIndex());
        rows.add(dataField, QStringLiteral("List"), index.data().toString());
        const bool selected = view->selectionModel()
            && view->selectionModel()->isSelected(index);
        rows.add(dataField, QStringLiteral("Selected"), selected);
    }
}

void listViewRows(QWidget *control, RowList &rows)
{
    auto *view = qobject_cast<QTreeView *>(control);
    if (!view || !view->model())
        return;
    const QHeaderView *header = view->header();
    const int columns = view->model()->columnCount(view->rootIndex());
    const auto caption = [&](int column) {
        return view->model()->headerData(column, Qt::Horizontal).toString();
    };
    for (int c = 0; c < columns; ++c)
        rows.add(caption(c), QStringLiteral("ColWidth"),
                 twips::fromPixels(header->sectionSize(c)));
    for (int c = 0; c < columns; ++c)
        rows.add(caption(c), QStringLiteral("ColPosition"), header->visualIndex(c) + 1);
}

void gridRows(QWidget *control, RowList &rows)
{
    rows.addFound(QString(), QStringLiteral("PageSize"),
                  latebound::get(control, QStringLiteral("PageSize")));
    rows.addFound(QString(), QStringLiteral("CamposSel"),
                  latebound::get(control, QStringLiteral("CamposSel")));
    auto *grid = latebound::get(control, QStringLiteral("MsFlexGrid"))
                     .value_or(QVariant())
                     .value<QObject *>();
    const auto cols = latebound::get(grid, QStringLiteral("Cols"));
    const int count = cols ? cols->toInt() : 0;
    for (int c = 0; c < count; ++c) {
        if (c == count - 1) {
            rows.add(QString(), QStringLiteral("ColWidth"), 0);
            continue;
        }
        rows.addFound(QString(), QStringLiteral("ColWidth"),
                      latebound::call(grid, QStringLiteral("ColWidth"), {c}));
    }
}

QList<Row> controlRows(QWidget *control, const QString &kind, bool listas)
{
    RowList rows(controls::typeName(control), nameOf(control));
    const QString dataField = dataFieldOf(control, kind);
    if (kind == TextBox) {
        if (!esCajaClave(control, dataField))
            rows.addFound(dataField, QStringLiteral("Text"),
                          latebound::get(control, QStringLiteral("Text")));
    } else if (kind == CheckBox || kind == OptionButton) {
        auto value = latebound::get(control, QStringLiteral("Value"));
        if (value && kind == OptionButton)
            value = QVariant(value->toBool());
        rows.addFound(dataField, QStringLiteral("Value"), value);
    } else if (kind == ComboBox) {
        rows.addFound(dataField, QStringLiteral("ListIndex"),
                      latebound::get(control, QStringLiteral("ListIndex")));
    } else if (kind == ListBox) {
        if (listas)
            listBoxRows(control, dataField, rows);
    } else if (kind == ListView) {
        listViewRows(control, rows);
    } else if (kind == Grid) {
        gridRows(control, rows);
    }
    return rows.rows();
}

QList<Row> windowRows(QWidget *window)
{
    const QString nombre = controls::windowName(window);
    RowList rows(nombre, nombre);
    rows.add(QString(), QStringLiteral("Top"), twips::fromPixels(window->y()));
    rows.add(QString(), QStringLiteral("Left"), twips::fromPixels(window->x()));
    rows.add(QString(), QStringLiteral("Width"), twips::fromPixels(window->width()));
    rows.add(QString(), QStringLiteral("Height"), twips::fromPixels(window->height()));
    return rows.rows();
}

QString insertOf(const WindowKeys &keys, const Row &row)
{
    return QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, "
                          "PROPIEDAD, DATAFIELD, VALOR) VALUES (")
        + QStringList{DB_Dll::textLiteral(fitForm(keys.formulario)),
                      DB_Dll::textLiteral(fitKey(keys.usuario)),
                      DB_Dll::textLiteral(fitKey(row.key.tipo)),
                      DB_Dll::textLiteral(fitKey(row.key.nombre)),
                      DB_Dll::textLiteral(fitKey(row.key.propiedad)),
                      DB_Dll::textLiteral(fitKey(row.key.dataField)),
                      DB_Dll::textLiteral(row.valor)}
              .join(QStringLiteral(", "))
        + u')';
}

// VALOR is VARCHAR(2000); blanks at the end of a longer text are dropped by the server.
bool cabeEnValor(const QString &valor)
{
    constexpr qsizetype ancho = 2000;
    qsizetype largo = valor.size();
    while (largo > ancho && valor.at(largo - 1) == u' ')
        --largo;
    return largo <= ancho;
}

// The old rows go and the new ones come in one batch inside a transaction (whose text keeps
// it from being repeated after a reconnection): any failure rolls the whole of it back, and
// the log tells why the layout was not saved.
void replaceRows(const QString &borrado, const QStringList &altas)
{
    DB_Dll &db = gDB_Dll();
    if (db.gCnn.state() != ado::adStateOpen)
        return;
    const QString crlf = QStringLiteral("\r\n");
    QString lote = QStringLiteral("BEGIN TRANSACTION") + crlf + borrado + crlf;
    for (const QString &alta : altas)
        lote += alta + crlf;
    db.EjecutaConsultaSQL(lote);
    const bool fallo = !db.gCnn.errors().isEmpty() || db.gCnn.state() != ado::adStateOpen;
    if (fallo) {
        const ado::Error error = db.gCnn.errors().isEmpty()
            ? ado::Error{ado::errc::ConnectionUnusable,
                         QStringLiteral("La conexión se perdió durante la grabación."),
                         QString(), QString(), 0}
            : db.gCnn.errors().item(0);
        errorlog::writeLine(errorlog::logPathIn(carpetaTemporalConBarra()),
                            QStringLiteral("GuardaConfigForm"), error, 0);
    }
    db.EjecutaConsultaSQL(fallo ? QStringLiteral("ROLLBACK TRANSACTION")
                                : QStringLiteral("COMMIT TRANSACTION"));
}

} // namespace

void GuardaConfigForm(QWidget *ventana, const QString &sufijo, const QString &control,
                      bool listas)
{
    if (!ventana)
        return;
    const WindowKeys keys = windowKeys(ventana, sufijo);
    QString borrado = QStringLiteral("DELETE FROM TA_CONFIG_FORM") + windowCondition(keys, false);
    if (!control.isEmpty())
        borrado += QStringLiteral(" AND NOMBRE = ") + DB_Dll::textLiteral(control);

    QList<Row> rows;
    for (QWidget *c : controls::controlsOf(ventana)) {
        const QString kind = kindOf(c);
        if (!kind.isEmpty())
            rows += controlRows(c, kind, listas);
    }
    if (sufijo.isEmpty())
        rows += windowRows(ventana);

    QStringList altas;
    for (const Row &row : rows) {
        // A value that cannot be stored whole is left out rather than failing the whole save;
        // its control keeps its design value when the layout comes back.
        if (!cabeEnValor(row.valor))
            continue;
        if (control.isEmpty() || controls::sameName(control, row.key.nombre)
            || controls::sameName(control, row.key.tipo))
            altas << insertOf(keys, row);
    }
    replaceRows(borrado, altas);
}
