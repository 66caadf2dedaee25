/*
 * Checks the properties that reach items by name, such as GrabarVisible, in place of a key. Reads
 * and assignments go through Qt's property system to the same item state that ItemVisible and
 * ItemEnabled report, and a spy on propertyChanged records the notices. Assigned values are
 * converted first, and those that cannot be read as a boolean throw. Checked and Checkable of
 * IMPRESORA and COMPARTIR belong to the bar and work without any item.
 */
#include "controls/commandbar/utilkep.h"
#include "controls/commandbar/variantbool.h"
#include "tests/controls/commandbar/barfixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
class NamedTest : public ::testing::Test
{
protected:
    TempProgramFolder folder;
    UtilKep bar;
    // Declared after bar because it connects to it, and destroyed before it.
    QSignalSpy spy{&bar, &UtilKep::propertyChanged};
};
} // namespace

TEST_F(NamedTest, ReadTheDefaultItemsByName)
{
    EXPECT_FALSE(bar.property("PlanillaVisible").toBool());
    EXPECT_TRUE(bar.property("NuevoVisible").toBool());
    for (const char *name : {"Nuevo", "Borrar", "Reporte", "Consulta", "consultar", "Planilla",
                             "Cancelar", "Grabar", "Cerrar", "Cliente", "Pedido", "Remito",
                             "Cajero", "UnidadNegocio", "Importar", "ProcesarIA", "Pantalla",
                             "Impresora", "Compartir", "Ajustes"}) {
        const QByteArray property = QByteArray(name) + "Enabled";
        EXPECT_TRUE(bar.property(property.constData()).toBool()) << name;
    }
    // The default set has no items for these names, so they read as False.
    for (const char *name : {"CajaEnabled", "CambiarVisible", "ChangeEnabled", "CausVisible"})
        EXPECT_FALSE(bar.property(name).toBool()) << name;
}

TEST_F(NamedTest, ReadingAnEmptyBarReloadsTheDefaultSet)
{
    bar.ClearItems();
    EXPECT_EQ(bar.itemCount(), 0);
    // The property read itself loads the default set before answering; the itemCount call above
    // does not.
    EXPECT_TRUE(bar.property("CerrarEnabled").toBool());
    EXPECT_EQ(bar.itemCount(), 19);
}

TEST_F(NamedTest, AssignmentsChangeTheItemAndNotify)
{
    // setProperty returns true only for a declared property. Consulta and consultar are two names
    // for one item, and the notice carries the name that was assigned.
    EXPECT_TRUE(bar.setProperty("ConsultaEnabled", false));
    EXPECT_FALSE(bar.property("consultarEnabled").toBool());
    EXPECT_FALSE(bar.ItemEnabled(QStringLiteral("CONSULTAR")));
    EXPECT_EQ(firstArguments(spy), QStringList{QStringLiteral("ConsultaEnabled")});

    // An item the set lacks: nothing changes, the notice is still given.
    spy.clear();
    bar.setProperty("CajaEnabled", false);
    EXPECT_FALSE(bar.property("CajaEnabled").toBool());
    EXPECT_EQ(firstArguments(spy), QStringList{QStringLiteral("CajaEnabled")});
    bar.AddItem(QStringLiteral("CAJA"), QStringLiteral("Caja"), QString());
    // The property finds the item as soon as its key exists; the earlier assignment of False was
    // not kept for it.
    EXPECT_TRUE(bar.property("CajaEnabled").toBool());
    bar.setProperty("CajaEnabled", false);
    EXPECT_FALSE(bar.ItemEnabled(QStringLiteral("CAJA")));
}

TEST_F(NamedTest, AssignedValuesConvertAsVariants)
{
    // Each value reverses the state left by the one before, so an ignored assignment would show.
    // Any number other than zero counts as True.
    bar.setProperty("GrabarVisible", QStringLiteral("0"));
    EXPECT_FALSE(bar.ItemVisible(QStringLiteral("GRABAR")));
    bar.setProperty("GrabarVisible", QStringLiteral("-1"));
    EXPECT_TRUE(bar.ItemVisible(QStringLiteral("GRABAR")));
    bar.setProperty("GrabarVisible", QStringLiteral("False"));
    EXPECT_FALSE(bar.ItemVisible(QStringLiteral("GRABAR")));
    bar.setProperty("GrabarVisible", 1);
    EXPECT_TRUE(bar.ItemVisible(QStringLiteral("GRABAR")));

    // Conversion fails before the item is touched, so it stays visible.
    EXPECT_THROW(bar.setGrabarVisible(QStringLiteral("quizás")), commandbar::ConversionError);
    EXPECT_TRUE(bar.ItemVisible(QStringLiteral("GRABAR")));
    bar.ClearItems();
    EXPECT_THROW(bar.setNuevoEnabled(QVariant::fromValue(nullptr)), commandbar::ConversionError);
    // The empty bar had already reloaded its default set when the conversion threw.
    EXPECT_EQ(bar.itemCount(), 19);
}

TEST_F(NamedTest, CheckedFollowsCheckable)
{
    bar.setProperty("ImpresoraCheckable", false);
    // Drops the notices so far, so the check below sees just the refused assignment, which gives
    // none.
    spy.clear();
    bar.setProperty("ImpresoraChecked", true);
    EXPECT_FALSE(bar.property("ImpresoraChecked").toBool());
    EXPECT_TRUE(spy.isEmpty());

    bar.setProperty("ImpresoraCheckable", true);
    bar.setProperty("ImpresoraChecked", true);
    EXPECT_TRUE(bar.property("ImpresoraChecked").toBool());
    // Taking away checkable clears the checked state as well.
    bar.setProperty("ImpresoraCheckable", false);
    EXPECT_FALSE(bar.property("ImpresoraChecked").toBool());

    // The bar-level states exist without the item.
    bar.ClearItems();
    // Checkable must come first, or the check would be refused. Neither assignment reloads the
    // default set.
    bar.setProperty("CompartirCheckable", true);
    bar.setProperty("CompartirChecked", true);
    EXPECT_TRUE(bar.property("CompartirChecked").toBool());
    EXPECT_EQ(bar.itemCount(), 0);
}
