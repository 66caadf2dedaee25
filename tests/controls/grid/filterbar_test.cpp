// The filter bar at the width the contact windows give the grid, narrower than all its controls
// at their natural widths.
#include "controls/grid/kqdbgrida.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>

#include <gtest/gtest.h>

namespace {

TEST(FilterBar, NarrowWindowDrawsNoControlOverAnother)
{
    for (const int ancho : {765, 1000}) {
        KqDbGridA grid;
        grid.resize(ancho, 400);
        grid.show();
        QApplication::processEvents();
        auto *barra = grid.findChild<QFrame *>(QStringLiteral("FrmFiltros"));
        ASSERT_NE(barra, nullptr);
        QLayout *fila = barra->layout();
        QWidget *anterior = nullptr;
        for (int i = 0; i < fila->count(); ++i) {
            QWidget *w = fila->itemAt(i)->widget();
            if (!w || !w->isVisible())
                continue;
            if (anterior) {
                EXPECT_LT(anterior->geometry().right(), w->geometry().left())
                    << ancho << ": " << qPrintable(anterior->objectName()) << " over "
                    << qPrintable(w->objectName());
            }
            anterior = w;
        }
        ASSERT_NE(anterior, nullptr);
        EXPECT_LT(anterior->geometry().right(), barra->width()) << ancho;
    }
}

} // namespace
