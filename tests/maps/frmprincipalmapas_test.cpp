#include "tests/maps/mapastest.h"

#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "maps/frmprincipalmapas.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FilasMapa : public MapasTest
{
protected:
    ~FilasMapa() override
    {
        if (FrmPrincipalMapas::cargada())
            delete &FrmPrincipalMapas::instancia();
    }
    FrmPrincipalMapas &ventana() { return FrmPrincipalMapas::instancia(); }
    QStringList codigos()
    {
        const GridModel &m = ventana().KqDbGridA1->grilla();
        const int c = ventana().IndexCol(QStringLiteral("Codigo"));
        const int s = ventana().IndexCol(QStringLiteral("Sucursal"));
        QStringList out;
        for (int r = 1; r < m.Rows(); ++r)
            out.append(m.TextMatrix(r, c).trimmed() + u'/' + m.TextMatrix(r, s).trimmed());
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(FilasMapa, MapHandsEveryRowOverAndCountsWhatWasAdded)
{
    // An account with two branches is two rows: both are listed.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("C0001/"), QStringLiteral("C0001/2"),
                                     QStringLiteral("C0002/"), QStringLiteral("P0001/")}));
    // A row gone from the view since the grid loaded is not added, and not counted.
    tdb.exec(QStringLiteral("DELETE FROM MA_CUENTASADIC WHERE CODIGO = 'C0002'"));
    // Every row is numbered once, after the last is added (not the whole list after each).
    int numerados = 0;
    const int orden = mapa().IndexColLista(QStringLiteral("Orden"));
    QObject::connect(lista().model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &a, const QModelIndex &b) {
                         if (a.column() <= orden && orden <= b.column())
                             numerados += b.row() - a.row() + 1;
                     });
    dialogs.answer(ui::AnswerOk);
    ventana().comando(QStringLiteral("mapa"));
    EXPECT_EQ(numerados, 3);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("O'Brien </script>|1|   1"),
                                    QStringLiteral("Zapata Hnos|2|   2"),
                                    QStringLiteral("Zapata Hnos|3|   3")}));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().text, QStringLiteral("Se agregaron al mapa 3 direcciones"));
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("Atencion"));
    EXPECT_EQ(lista().topLevelItemCount(), 3);
    EXPECT_EQ(codigos().size(), 3);  // reloaded

    // "SALIR" closes this window only; other keys do nothing.
    ventana().comando(QStringLiteral("NUEVO"));
    ventana().comando(QStringLiteral("MAIL"));
    ventana().comando(QStringLiteral("SALIR"));
    EXPECT_FALSE(FrmPrincipalMapas::cargada());
    EXPECT_TRUE(FrmMapa::cargada());
}

TEST_F(FilasMapa, TypedAddressLookUpOpensTheRowsWindowAndAddsTheAccount)
{
    mapa().txtDetalle->setText(QStringLiteral("C0001"));
    mapa().ControlActivo = mapa().txtDetalle;
    mapa().CmbIcono->setEditText(QStringLiteral("Bien"));
    mapa().CmdBuscar->click();
    EXPECT_TRUE(FrmPrincipalMapas::cargada());
    EXPECT_EQ(mapa().txtDetalle->text(), QStringLiteral(" Lavalle  250,San Isidro,Buenos Aires"));
    EXPECT_EQ(mapa().TxtMensaje->text(), QStringLiteral("Zapata Hnos"));
    EXPECT_EQ(filas(), QStringList{QStringLiteral("Zapata Hnos|1|   1")});
}
