#include "forms/formlayout.h"

#include "tests/support/dbdll/dbtest.h"
#include "tests/support/printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

namespace fake {

// The inner grid of a "KQDBGRID" control: column widths as an indexed property.
class FlexGrid : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Cols READ Cols)

public:
    using QObject::QObject;
    int Cols() const { return int(widths.size()); }
    Q_INVOKABLE int ColWidth(int column) const { return widths.value(column); }
    Q_INVOKABLE void ColWidth(int column, int width) { widths[column] = width; }

    QList<int> widths;
};

class KqDbGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int PageSize MEMBER pageSize)
    Q_PROPERTY(QString CamposSel MEMBER camposSel)
    Q_PROPERTY(QObject *MsFlexGrid READ MsFlexGrid)

public:
    using QWidget::QWidget;
    QObject *MsFlexGrid() { return &grid; }

    int pageSize = 0;
    QString camposSel;
    FlexGrid grid;
};

} // namespace fake

namespace {

template <typename W>
W *add(QWidget *parent, const char *name, const char *dataField = nullptr)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    if (dataField)
        widget->setProperty("DataField", QString::fromLatin1(dataField));
    return widget;
}

struct Row
{
    QString usuario, tipo, nombre, propiedad, dataField, valor;
    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &r, std::ostream *out)
{
    *out << (QStringList{r.usuario, r.tipo, r.nombre, r.propiedad, r.dataField, r.valor}
                 .join(u'|')
                 .toStdString());
}

class FormLayout : public DbTest
{
protected:
    FormLayout()
    {
        window.setObjectName(QStringLiteral("FrmArticulos"));
        name = add<QLineEdit>(&window, "TxtNombre", "Nombre");
        order = add<QCheckBox>(&window, "ChkOrdenDP", "OrdenDP");
        option = add<QRadioButton>(&window, "OptModo");
        option->setProperty("Index", 1);
        kind = add<QComboBox>(&window, "CboTipo", "Tipo");
        kind->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        templates = add<QComboBox>(&window, "CboPlantilla");
        templates->addItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        key = add<QLineEdit>(&window, "Txtfields", "IDCliente");
        key->setProperty("Index", 0);
        other = add<QLineEdit>(&window, "Txtfields", "IDCliente");
        other->setProperty("Index", 3);
        items = add<QListWidget>(&window, "LstMarcas", "Marca");
        items->addItems({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")});
        items->setSelectionMode(QAbstractItemView::MultiSelection);
        window.setGeometry(40, 30, 500, 400);
        sesion().usuario = QStringLiteral("ANA");
    }
    ~FormLayout() override { sesion().usuario.clear(); }

    void fill(const QString &text, Qt::CheckState state, bool on, int index)
    {
        name->setText(text);
        order->setCheckState(state);
        option->setChecked(on);
        kind->setCurrentIndex(index);
        templates->setCurrentIndex(index);
        key->setText(text);
        other->setText(text);
    }

    QList<Row> rows(const QString &where = QString())
    {
        QList<Row> out;
        ado::Recordset rs = tdb.connection().execute(
            QStringLiteral("SELECT USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR "
                           "FROM TA_CONFIG_FORM ") + where + QStringLiteral(" ORDER BY id"));
        for (; !rs.eof(); rs.moveNext()) {
            const auto text = [&](const char *column) {
                return rs.value(QString::fromLatin1(column)).toString().trimmed();
            };
            out.append({text("USUARIO"), text("TIPOOBJETO"), text("NOMBRE"), text("PROPIEDAD"),
                        text("DATAFIELD"), rs.value(QStringLiteral("VALOR")).toString()});
        }
        return out;
    }

    QWidget window;
    QLineEdit *name;
    QCheckBox *order;
    QRadioButton *option;
    QComboBox *kind;
    QComboBox *templates;
    QLineEdit *key;
    QLineEdit *other;
    QListWidget *items;
};

} // namespace

TEST_F(FormLayout, WholeWindowRowsInTheFamilyFormat)
{
    fill(QStringLiteral("  Tornillo  "), Qt::Checked, true, 2);
    GuardaConfigForm(&window);
    const QString ana = QStringLiteral("ANA");
    const QString frm = QStringLiteral("FrmArticulos");
    const QList<Row> expected = {
        {ana, "TextBox", "TxtNombre", "Text", "Nombre", "  Tornillo  "},
        {ana, "CheckBox", "ChkOrdenDP", "Value", "OrdenDP", "1"},
        {ana, "OptionButton", "OptModo", "Value", "1", "Verdadero"},
        {ana, "ComboBox", "CboTipo", "ListIndex", "Tipo", "2"},
        {ana, "ComboBox", "CboPlantilla", "ListIndex", "", "2"},
        {ana, "TextBox", "Txtfields", "Text", "IDCliente", "  Tornillo  "},
        {ana, frm, frm, "Top", "", "450"},
        {ana, frm, frm, "Left", "", "600"},
        {ana, frm, frm, "Width", "", "7500"},
        {ana, frm, frm, "Height", "", "6000"},
    };
    EXPECT_EQ(rows(), expected);
    // Keys are stored fitted to their columns, as the family's programs write them.
    ado::Recordset rs = tdb.connection().execute(
        QStringLiteral("SELECT FORMULARIO, NOMBRE FROM TA_CONFIG_FORM"));
    EXPECT_EQ(rs.value(QStringLiteral("FORMULARIO")).toString().size(), 100);
    EXPECT_EQ(rs.value(QStringLiteral("NOMBRE")).toString().size(), 50);
}

TEST_F(FormLayout, EachUserGetsBackOwnValuesAndPlace)
{
    fill(QStringLiteral("  de Ana "), Qt::PartiallyChecked, true, 2);
    GuardaConfigForm(&window);
    sesion().usuario = QStringLiteral("LUIS");
    fill(QStringLiteral("de Luis"), Qt::Unchecked, false, 1);
    window.move(100, 120);
    GuardaConfigForm(&window);

    fill(QStringLiteral("otro"), Qt::Checked, true, 0);
    sesion().usuario = QStringLiteral("ANA");
    CargaConfigForm(&window);
    EXPECT_EQ(name->text(), QStringLiteral("de Ana"));
    EXPECT_EQ(order->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(kind->currentIndex(), 2);
    EXPECT_EQ(templates->currentIndex(), 0);
    EXPECT_EQ(other->text(), QStringLiteral("de Ana"));
    EXPECT_EQ(window.pos(), QPoint(40, 30));
    EXPECT_EQ(window.size(), QSize(500, 400));

    sesion().usuario = QStringLiteral("LUIS");
    CargaConfigForm(&window);
    EXPECT_EQ(name->text(), QStringLiteral("de Luis"));
    EXPECT_EQ(order->checkState(), Qt::Unchecked);
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(kind->currentIndex(), 1);
    EXPECT_EQ(window.pos(), QPoint(100, 120));

    // Index 0 (the first item) is never put back: the box keeps its design value.
    kind->setCurrentIndex(0);
    GuardaConfigForm(&window);
    kind->setCurrentIndex(2);
    CargaConfigForm(&window);
    EXPECT_EQ(kind->currentIndex(), 2);
}

TEST_F(FormLayout, SuffixWithAtIsSharedByEveryUser)
{
    fill(QStringLiteral("común"), Qt::Checked, false, 1);
    const QString suffix = QStringLiteral("@TODOS");
    GuardaConfigForm(&window, suffix);
    const QList<Row> saved = rows(QStringLiteral("WHERE FORMULARIO = 'FrmArticulos@TODOS'"));
    ASSERT_FALSE(saved.isEmpty());
    for (const Row &row : saved) {
        EXPECT_TRUE(row.usuario.isEmpty());
        EXPECT_NE(row.propiedad, QStringLiteral("Top"));
    }
    sesion().usuario = QStringLiteral("LUIS");
    fill(QStringLiteral("x"), Qt::Unchecked, false, 0);
    window.move(5, 5);
    CargaConfigForm(&window, suffix);
    EXPECT_EQ(name->text(), QStringLiteral("común"));
    EXPECT_EQ(order->checkState(), Qt::Checked);
    EXPECT_EQ(window.pos(), QPoint(5, 5));
}

TEST_F(FormLayout, OneControlReplacesOnlyItsRows)
{
    fill(QStringLiteral("texto"), Qt::Unchecked, true, 1);
    GuardaConfigForm(&window);
    const QList<Row> before = rows();
    order->setChecked(true);
    name->setText(QStringLiteral("cambiado"));
    window.move(300, 300);
    GuardaConfigForm(&window, QString(), QStringLiteral("chkordendp"));

    QList<Row> expected = before;
    expected.removeAt(1);
    expected.append({"ANA", "CheckBox", "ChkOrdenDP", "Value", "OrdenDP", "1"});
    EXPECT_EQ(rows(), expected);

    // Restoring one control brings the window back to its place too.
    order->setChecked(false);
    CargaConfigForm(&window, QString(), QStringLiteral("ChkOrdenDP"));
    EXPECT_TRUE(order->isChecked());
    EXPECT_EQ(name->text(), QStringLiteral("cambiado"));
    EXPECT_EQ(window.pos(), QPoint(40, 30));
}

// A save that fails half-way keeps the layout saved before.
TEST_F(FormLayout, FailedSaveKeepsTheSavedLayout)
{
    fill(QStringLiteral("bueno"), Qt::Checked, true, 1);
    GuardaConfigForm(&window);
    const QList<Row> before = rows();
    ASSERT_EQ(before.size(), 10);
    tdb.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON TA_CONFIG_FORM "
                            "WHEN NEW.VALOR = 'malo' BEGIN SELECT RAISE(ABORT, 'rechazado'); "
                            "END;"));
    fill(QStringLiteral("malo"), Qt::Unchecked, false, 2);
    GuardaConfigForm(&window);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(faults.executed().contains(QStringLiteral("ROLLBACK TRANSACTION")));
    // The rollback leaves its reason in the log.
    const QString linea = QString::fromLatin1(errorLog());
    EXPECT_TRUE(linea.contains(QStringLiteral(" Rutina: - GuardaConfigForm Mensaje Ha ocurrido "
                                              "el Siguiente Error (")))
        << qPrintable(linea);
    EXPECT_TRUE(linea.contains(QStringLiteral("rechazado"))) << qPrintable(linea);

    // The connection is usable afterwards and the next save goes through.
    fill(QStringLiteral("nuevo"), Qt::Unchecked, false, 2);
    GuardaConfigForm(&window);
    EXPECT_EQ(rows().first().valor, QStringLiteral("nuevo"));
}

// One value longer than VALOR must not cost the user the rest of the layout.
TEST_F(FormLayout, AValueTooLongForItsColumnIsLeftOut)
{
    fill(QStringLiteral("corto"), Qt::Checked, true, 1);
    name->setMaxLength(5000);
    other->setMaxLength(5000);
    name->setText(QString(2001, u'x'));
    other->setText(QString(2000, u'y') + QStringLiteral("   "));
    GuardaConfigForm(&window);
    const QList<Row> saved = rows();
    EXPECT_EQ(saved.size(), 9);
    for (const Row &r : saved)
        EXPECT_NE(r.nombre, QStringLiteral("TxtNombre"));
    EXPECT_EQ(rows(QStringLiteral("WHERE NOMBRE = 'Txtfields'")).value(0).valor.trimmed(),
              QString(2000, u'y'));
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(FormLayout, WindowIsKeptOnTheScreen)
{
    const QRect screen = window.screen()->geometry();
    const auto saveWindow = [&](int top, int left, int width, int height) {
        tdb.exec(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        window.setGeometry(left / 15, top / 15, width / 15, height / 15);
        GuardaConfigForm(&window, QString(), QStringLiteral("FrmArticulos"));
    };
    struct Case { int top, left, width, height; QRect result; };
    const int wide = (screen.width() + 40) * 15;
    const QList<Case> cases = {
        {300, -200, 2000, 4500, QRect(0, 20, 234, 300)},
        {(screen.height() + 10) * 15, (screen.width() + 10) * 15, wide, 1500,
         QRect(0, 0, screen.width(), 234)},
        {-150, 150, 6000, 6000, QRect(10, 0, 400, 400)},
    };
    for (const Case &c : cases) {
        saveWindow(c.top, c.left, c.width, c.height);
        window.setGeometry(1, 1, 300, 300);
        CargaConfigForm(&window);
        EXPECT_EQ(QRect(window.pos(), window.size()), c.result) << c.left << "," << c.top;
    }

    // A window of fixed size gets back its position only.
    saveWindow(600, 900, 6000, 6000);
    window.setFixedSize(300, 250);
    CargaConfigForm(&window);
    EXPECT_EQ(QRect(window.pos(), window.size()), QRect(60, 40, 300, 250));
}

TEST_F(FormLayout, ListBoxesOnlyWhenAsked)
{
    items->item(1)->setSelected(true);
    GuardaConfigForm(&window, QString(), QStringLiteral("LstMarcas"));
    EXPECT_TRUE(rows().isEmpty());
    GuardaConfigForm(&window, QString(), QStringLiteral("LstMarcas"), true);
    const QString a = QStringLiteral("ANA");
    const QList<Row> expected = {
        {a, "ListBox", "LstMarcas", "List", "Marca", "uno"},
        {a, "ListBox", "LstMarcas", "Selected", "Marca", "Falso"},
        {a, "ListBox", "LstMarcas", "List", "Marca", "dos"},
        {a, "ListBox", "LstMarcas", "Selected", "Marca", "Verdadero"},
        {a, "ListBox", "LstMarcas", "List", "Marca", "tres"},
        {a, "ListBox", "LstMarcas", "Selected", "Marca", "Falso"},
    };
    EXPECT_EQ(rows(), expected);
}

TEST_F(FormLayout, ListViewColumnsComeBackByTheirCaptions)
{
    auto *view = add<QTreeWidget>(&window, "LvwPrecios");
    view->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Precio"),
                           QStringLiteral("Lista")});
    view->header()->resizeSection(0, 80);
    view->header()->resizeSection(1, 60);
    view->header()->moveSection(2, 0);
    GuardaConfigForm(&window, QString(), QStringLiteral("LvwPrecios"));
    const QList<Row> saved = rows();
    ASSERT_EQ(saved.size(), 6);
    EXPECT_EQ(saved.at(0), (Row{"ANA", "ListView", "LvwPrecios", "ColWidth", "Código", "1200"}));
    EXPECT_EQ(saved.at(5), (Row{"ANA", "ListView", "LvwPrecios", "ColPosition", "Lista", "1"}));

    view->header()->resizeSection(0, 30);
    view->header()->moveSection(0, 2);
    CargaConfigForm(&window, QString(), QStringLiteral("LvwPrecios"));
    EXPECT_EQ(view->header()->sectionSize(0), 80);
    EXPECT_EQ(view->header()->sectionSize(1), 60);
    EXPECT_EQ(view->header()->visualIndex(2), 0);
    EXPECT_EQ(view->header()->visualIndex(0), 1);
}

TEST_F(FormLayout, GridPageSizeFieldsAndColumnWidths)
{
    auto *grid = add<fake::KqDbGrid>(&window, "Grilla1");
    grid->pageSize = 50;
    grid->camposSel = QStringLiteral("Codigo,Descripcion");
    grid->grid.widths = {900, 1200, 800, 600};
    GuardaConfigForm(&window, QString(), QStringLiteral("Grilla1"));
    QStringList values;
    for (const Row &row : rows()) {
        EXPECT_EQ(row.tipo, QStringLiteral("KqDbGrid"));
        values << row.propiedad + u'=' + row.valor;
    }
    EXPECT_EQ(values, QStringList({"PageSize=50", "CamposSel=Codigo,Descripcion",
                                   "ColWidth=900", "ColWidth=1200", "ColWidth=800",
                                   "ColWidth=0"}));

    tdb.exec(QStringLiteral("UPDATE TA_CONFIG_FORM SET VALOR = '600' WHERE VALOR = '0'"));
    grid->pageSize = 0;
    grid->camposSel.clear();
    grid->grid.widths = {1, 1, 1, 1, 1};
    CargaConfigForm(&window, QString(), QStringLiteral("Grilla1"));
    EXPECT_EQ(grid->pageSize, 50);
    EXPECT_EQ(grid->camposSel, QStringLiteral("Codigo,Descripcion"));
    EXPECT_EQ(grid->grid.widths, QList<int>({900, 1200, 800, 0, 1}));
}

#include "formlayout_test.moc"
