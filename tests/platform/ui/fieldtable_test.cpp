/*
 * Checks that binding a widget to a row applies the row's tag and length limit, and that indexOf
 * then finds the widget in a list by the row's field.
 */
#include "platform/ui/fieldtable.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

// A row binds its box; a box is found by its column with or without regard to blanks, as each
// form looks them up.
TEST(FieldTable, BoxesAreBoundFromTheirRowAndFoundByTheirColumn)
{
    QLineEdit codigo;
    QLineEdit nombre;
    QLabel detalle;
    fieldtable::bind(&codigo, {.field = "IdContacto", .tag = "MA_VINCULARI", .maxLength = 13});
    fieldtable::bind(&nombre, {.field = " Nombre "});
    // A label has no length limit to set; binding it with one must still leave it findable by its
    // field.
    fieldtable::bind(&detalle, {.field = "Detalle", .maxLength = 5});
    EXPECT_EQ(fieldtable::tag(&codigo), QStringLiteral("MA_VINCULARI"));
    EXPECT_EQ(codigo.maxLength(), 13);
    // A row without maxLength leaves the box at Qt's own default.
    EXPECT_EQ(nombre.maxLength(), QLineEdit().maxLength());
    EXPECT_TRUE(fieldtable::tag(&nombre).isEmpty());

    const QList<QWidget *> cajas = {&codigo, &nombre, &detalle};
    using fieldtable::Blanks;
    // Letter case never matters. With Count, blanks must agree, so only " Nombre " finds the
    // second box; with Ignored, plain "nombre" finds it too. The result is the position in cajas,
    // or -1 when no field matches.
    const struct
    {
        const char *campo;
        Blanks blanks;
        int indice;
    } casos[] = {
        {"idcontacto", Blanks::Count, 0},    {"IDCONTACTO ", Blanks::Count, -1},
        {"IDCONTACTO ", Blanks::Ignored, 0}, {"nombre", Blanks::Count, -1},
        {"nombre", Blanks::Ignored, 1},      {" Nombre ", Blanks::Count, 1},
        {"detalle", Blanks::Count, 2},       {"Otro", Blanks::Ignored, -1},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fieldtable::indexOf(cajas, QString::fromLatin1(c.campo), c.blanks), c.indice)
            << c.campo << (c.blanks == Blanks::Ignored ? " ignoring blanks" : "");
}
