/*
 * Exercises the bar's list of items: the sets it can load, adding and updating by key, the state
 * of each item, and the key codes that raise click. Most calls name an item by key, while the
 * checks often read it by index, so the order of the default set matters throughout. Setters run
 * first and their effect is read back through queries, item() or a signal spy. The active item
 * depends on visibility and enabling, and the checked state depends on being checkable.
 */
#include "controls/commandbar/utilkep.h"
#include "tests/controls/commandbar/barfixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
class ItemsTest : public ::testing::Test
{
protected:
    TempProgramFolder folder;
    UtilKep bar;
};
} // namespace

TEST_F(ItemsTest, NewBarHoldsTheDefaultSet)
{
    struct Row
    {
        const char *key;
        const char *caption;
        bool visible;
    };
    // Row order is item order. Other tests rely on these positions, for example 3 for CONSULTAR, 6
    // for GRABAR and 17 for COMPARTIR.
    const Row rows[] = {
        {"NUEVO", "Nuevo", true}, {"BORRAR", "Borrar", true}, {"REPORTE", "Reporte", true},
        {"CONSULTAR", "Consultar", true}, {"PLANILLA", "Planilla", false},
        {"CANCELAR", "Cancelar", true}, {"GRABAR", "Grabar", true}, {"CERRAR", "Cerrar", true},
        {"CLIENTE", "Cliente", false}, {"PEDIDO", "Pedido", false}, {"REMITO", "Remito", false},
        {"CAJERO", "Caja", false}, {"UNIDADNEGOCIO", "Unidad de Negocio", false},
        {"IMPORTAR", "Importar", false}, {"PROCESARIA", "Procesar con I.A.", false},
        {"PANTALLA", "Pantalla", false}, {"IMPRESORA", "Impresora", false},
        {"COMPARTIR", "Compartir", false}, {"AJUSTES", "Ajustes", false},
    };
    ASSERT_EQ(bar.itemCount(), 19);
    // Capacity reads as the last usable index, not as a count: 19 items fill indexes 0 to 18.
    EXPECT_EQ(bar.itemCapacity(), 18);
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(bar.item(i).key, QString::fromUtf8(rows[i].key));
        EXPECT_EQ(bar.item(i).caption, QString::fromUtf8(rows[i].caption));
        EXPECT_EQ(bar.ItemVisible(QString::fromUtf8(rows[i].key)), rows[i].visible);
        EXPECT_TRUE(bar.ItemEnabled(QString::fromUtf8(rows[i].key)));
    }
    EXPECT_EQ(bar.item(5).tooltip, QStringLiteral("Cancelar edicion en curso"));
    EXPECT_EQ(bar.activeItem(), -1);
}

TEST_F(ItemsTest, AddItemAddsOrUpdatesByKey)
{
    // A key of blanks alone is refused and adds nothing.
    EXPECT_FALSE(bar.AddItem(QStringLiteral("   "), QStringLiteral("Separador")));
    EXPECT_EQ(bar.itemCount(), 19);

    // These three states differ from their defaults so that the update below shows which ones
    // survive it.
    bar.SetItemEnabled(QStringLiteral("GRABAR"), false);
    bar.SetItemBadge(QStringLiteral("GRABAR"), 4);
    bar.SetItemVisible(QStringLiteral("GRABAR"), false);
    // The key matches after trimming and without regard to case, so item 6 is updated in place. It
    // takes the new spelling of the key, an empty tooltip becomes the caption, and the item is
    // shown again, while enabled and badge keep their values.
    EXPECT_TRUE(bar.AddItem(QStringLiteral(" grabar "), QStringLiteral("G"), QString()));
    EXPECT_EQ(bar.itemCount(), 19);
    const CommandItem &grabar = bar.item(6);
    EXPECT_EQ(grabar.key, QStringLiteral("grabar"));
    EXPECT_EQ(grabar.caption, QStringLiteral("G"));
    EXPECT_EQ(grabar.tooltip, QStringLiteral("G"));
    EXPECT_TRUE(grabar.visible);
    EXPECT_FALSE(grabar.enabled);
    EXPECT_EQ(grabar.badge, 4);
    EXPECT_EQ(bar.FindItem(QStringLiteral("GRABAR")), 6);
    EXPECT_EQ(bar.FindItem(QStringLiteral("  ")), -1);

    EXPECT_TRUE(bar.AddItem(QStringLiteral("SALIR_50"), QStringLiteral(" Cerrar "),
                            QStringLiteral("Salir del envío")));
    EXPECT_EQ(bar.itemCount(), 20);
    // Unlike the key, the caption keeps its outer blanks.
    EXPECT_EQ(bar.item(19).caption, QStringLiteral(" Cerrar "));
    EXPECT_EQ(bar.item(19).tooltip, QStringLiteral("Salir del envío"));
    EXPECT_TRUE(bar.ItemEnabled(QStringLiteral("salir_50")));
}

TEST_F(ItemsTest, CapacityGrowsGeometrically)
{
    bar.ClearItems();
    // When an item no longer fits, the last index doubles plus one: the 20th item takes it from 18
    // to 2 * 18 + 1 = 37, and the 39th from 37 to 75. The 38th still fits, at index 37.
    for (int n = 1; n <= 39; ++n) {
        bar.AddItem(QStringLiteral("K%1").arg(n), QStringLiteral("Item %1").arg(n));
        if (n == 19) {
            EXPECT_EQ(bar.itemCapacity(), 18);
        } else if (n == 20 || n == 38) {
            EXPECT_EQ(bar.itemCapacity(), 37);
        }
    }
    EXPECT_EQ(bar.itemCapacity(), 75);
    EXPECT_EQ(bar.itemCount(), 39);
    EXPECT_EQ(bar.item(38).key, QStringLiteral("K39"));
}

TEST_F(ItemsTest, StateSettersAndQueries)
{
    const QString consultar = QStringLiteral("CONSULTAR");
    // A negative count is stored as 0.
    bar.SetItemBadge(consultar, -5);
    EXPECT_EQ(bar.item(3).badge, 0);
    bar.SetItemBadge(consultar, 5);
    EXPECT_EQ(bar.item(3).badge, 5);

    bar.SetItemAttention(consultar, true);
    EXPECT_TRUE(bar.ItemAttention(consultar));
    // Without a colour argument, attention takes this default.
    EXPECT_EQ(bar.item(3).attentionColour, commandbar::rgb(220, 64, 64));
    bar.SetItemAviso(consultar, true, commandbar::rgb(0, 200, 0));
    EXPECT_EQ(bar.item(3).attentionColour, commandbar::rgb(0, 200, 0));
    // Switching the notice off leaves the last colour in place; it does not return to the default.
    bar.SetItemAviso(consultar, false);
    EXPECT_FALSE(bar.ItemAviso(consultar));
    EXPECT_EQ(bar.item(3).attentionColour, commandbar::rgb(0, 200, 0));

    // A key that names no item: setters do nothing, queries say False.
    bar.SetItemVisible(QStringLiteral("NADA"), true);
    bar.SetItemEnabled(QStringLiteral("NADA"), false);
    EXPECT_FALSE(bar.ItemVisible(QStringLiteral("NADA")));
    EXPECT_FALSE(bar.ItemEnabled(QStringLiteral("NADA")));
    EXPECT_FALSE(bar.ItemChecked(QStringLiteral("NADA")));
    // CONSULTAR exists, so False here comes from the icon argument, a file this test never writes.
    EXPECT_FALSE(bar.SetItemIcon(consultar, QStringLiteral("x.png")));
    EXPECT_EQ(bar.itemCount(), 19);
}

TEST_F(ItemsTest, ActiveItemFollowsVisibilityAndEnabling)
{
    // PLANILLA starts hidden, so it cannot become active. The same request at a later point leaves
    // GRABAR active instead of clearing it.
    bar.SetActive(QStringLiteral("PLANILLA"));
    EXPECT_EQ(bar.activeItem(), -1);
    bar.SetActive(QStringLiteral("GRABAR"));
    EXPECT_EQ(bar.activeItem(), 6);
    bar.SetActive(QStringLiteral("PLANILLA"));
    EXPECT_EQ(bar.activeItem(), 6);
    // Hiding the active item clears the selection, and so does disabling it further down.
    bar.SetItemVisible(QStringLiteral("GRABAR"), false);
    EXPECT_EQ(bar.activeItem(), -1);

    bar.SetActive(QStringLiteral("NUEVO"));
    bar.SetItemEnabled(QStringLiteral("NUEVO"), false);
    EXPECT_EQ(bar.activeItem(), -1);
    bar.SetActive(QStringLiteral("NUEVO"));
    EXPECT_EQ(bar.activeItem(), -1);
}

TEST_F(ItemsTest, CheckableAndCheckedStates)
{
    bar.AddItem(QStringLiteral("ADJ"), QStringLiteral("Adjuntar"));
    // Checking an item that is not checkable is ignored, not remembered, so it has to be checked
    // again once it is checkable.
    bar.SetItemChecked(QStringLiteral("ADJ"), true);
    EXPECT_FALSE(bar.ItemChecked(QStringLiteral("ADJ")));
    bar.SetItemCheckable(QStringLiteral("ADJ"), true);
    bar.SetItemChecked(QStringLiteral("ADJ"), true);
    EXPECT_TRUE(bar.ItemChecked(QStringLiteral("ADJ")));
    // Taking away checkable also drops the check.
    bar.SetItemCheckable(QStringLiteral("ADJ"), false);
    EXPECT_FALSE(bar.ItemCheckable(QStringLiteral("ADJ")));
    EXPECT_FALSE(bar.ItemChecked(QStringLiteral("ADJ")));

    // IMPRESORA keeps its states at bar level; adding it without bCheckable clears them.
    EXPECT_TRUE(bar.ImpresoraCheckable());
    bar.SetItemChecked(QStringLiteral("impresora"), true);
    EXPECT_TRUE(bar.ImpresoraChecked());
    bar.AddItem(QStringLiteral("IMPRESORA"), QStringLiteral("Impresora"), QStringLiteral("Imprimir"));
    EXPECT_FALSE(bar.ImpresoraCheckable());
    EXPECT_FALSE(bar.ImpresoraChecked());
    bar.AddItem(QStringLiteral("COMPARTIR"), QStringLiteral("Compartir"), QString(), true);
    EXPECT_TRUE(bar.CompartirCheckable());
    EXPECT_TRUE(bar.ItemCheckable(QStringLiteral("COMPARTIR")));
    // Being checkable is held by the bar for COMPARTIR; the field of the item itself stays false
    // although ItemCheckable answers True.
    EXPECT_FALSE(bar.item(17).checkable);
}

TEST_F(ItemsTest, FunctionKeysRaiseTheUsableItemsKey)
{
    QSignalSpy spy(&bar, &UtilKep::click);
    struct Case
    {
        int code;
        const char *raised;
    };
    // A null key means that the code raises nothing, either because it has no item or because its
    // item cannot be used.
    const Case cases[] = {
        {113, "GRABAR"}, {114, "NUEVO"}, {115, "REPORTE"}, {116, "CONSULTAR"},
        {117, nullptr},  // PLANILLA starts hidden
        {121, "BORRAR"}, {27, "CANCELAR"}, {65, nullptr}, {112, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Clearing first keeps the signals of one code out of the check of the next.
        spy.clear();
        bar.KeyAnalisis(c.code);
        EXPECT_EQ(firstArguments(spy), c.raised ? QStringList{QString::fromUtf8(c.raised)} : QStringList());
    }

    // Esc falls back to CERRAR; the bar's own Enabled is not consulted.
    bar.setBarEnabled(false);
    bar.SetItemEnabled(QStringLiteral("CANCELAR"), false);
    spy.clear();
    bar.KeyAnalisis(27);
    EXPECT_EQ(firstArguments(spy), QStringList{QStringLiteral("CERRAR")});
    // With both candidates disabled, the code raises nothing at all.
    bar.SetItemEnabled(QStringLiteral("CERRAR"), false);
    spy.clear();
    bar.KeyAnalisis(27);
    EXPECT_TRUE(spy.isEmpty());
    // Raising click from the keyboard has not made any item active.
    EXPECT_EQ(bar.activeItem(), -1);
}

TEST_F(ItemsTest, FunctionKeysNeedTheirOwnKeys)
{
    bar.ClearItems();
    // A longer key that merely begins with CONSULTAR does not answer to code 116.
    bar.AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("Consultar"));
    bar.AddItem(QStringLiteral("grabar"), QStringLiteral("Guardar"));
    QSignalSpy spy(&bar, &UtilKep::click);
    bar.KeyAnalisis(116);
    EXPECT_TRUE(spy.isEmpty());
    bar.KeyAnalisis(113);
    // The signal carries the key in capitals, although the item was added as "grabar".
    EXPECT_EQ(firstArguments(spy), QStringList{QStringLiteral("GRABAR")});
}

TEST_F(ItemsTest, HandlerFailureDuringKeyAnalisisReachesTheCaller)
{
    // The lambda runs directly inside the emitting call, so its exception travels up through
    // KeyAnalisis to the caller.
    QObject::connect(&bar, &UtilKep::click, [](const QString &) {
        throw std::runtime_error("host failed");
    });
    EXPECT_THROW(bar.KeyAnalisis(113), std::runtime_error);
}

TEST_F(ItemsTest, OtherItemSets)
{
    // Loading a set replaces the previous one. PANTALLA, IMPRESORA and COMPARTIR start hidden in
    // the default set but are visible here.
    bar.LoadDefaultItemsReportes();
    ASSERT_EQ(bar.itemCount(), 5);
    const QStringList keys = {QStringLiteral("PANTALLA"), QStringLiteral("IMPRESORA"),
                              QStringLiteral("CONSULTAR"), QStringLiteral("COMPARTIR"),
                              QStringLiteral("CERRAR")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.item(i).key, keys.at(i));
        EXPECT_TRUE(bar.item(i).visible);
    }
    // Index 5 lies past the last of the five items; reading it is allowed and gives an item that
    // is not visible.
    EXPECT_FALSE(bar.item(5).visible);
    EXPECT_TRUE(bar.ItemCheckable(QStringLiteral("IMPRESORA")));

    bar.LoadVSCodeSample();
    ASSERT_EQ(bar.itemCount(), 6);
    EXPECT_EQ(bar.item(2).key, QStringLiteral("GIT"));
    EXPECT_EQ(bar.item(2).caption, QStringLiteral("Source"));

    bar.LoadDefaultItems();
    EXPECT_EQ(bar.itemCount(), 19);
    EXPECT_EQ(bar.item(0).caption, QStringLiteral("Nuevo"));
}
