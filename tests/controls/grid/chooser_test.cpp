// The column chooser and its saved layout.
#include "tests/controls/grid/gridfixture.h"

#include "utilities/runtime.h"

#include <QListWidget>

namespace {

QStringList entradas(QListWidget *lista, bool soloMarcadas = false)
{
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i) {
        if (!soloMarcadas || lista->item(i)->checkState() == Qt::Checked)
            textos.append(lista->item(i)->text());
    }
    return textos;
}

TEST_F(GridTest, ChosenColumnsAreShownSavedAndReadBackByANewGrid)
{
    cargar(50);
    pulsar("cmdColumnas");
    auto *lista = parte<QListWidget>("LstCampos");
    EXPECT_EQ(entradas(lista), QStringList({"Nombre_y_Apellido", "Domicilio", "Localidad",
                                            "Telefono"}));
    EXPECT_EQ(grid.PrimaryKey(), QStringLiteral("idContacto"));
    lista->item(2)->setCheckState(Qt::Checked);
    lista->item(0)->setCheckState(Qt::Checked);
    pulsar("cmdAplicar");

    EXPECT_EQ(grid.CamposSel(), QStringLiteral("[Nombre_y_Apellido], [Localidad], idContacto"));
    EXPECT_EQ(grid.grilla().TextMatrix(0, 2), QStringLiteral("Localidad"));
    EXPECT_EQ(grid.grilla().Cols(), 4);
    EXPECT_EQ(count(QStringLiteral("TA_CONFIG_FORM")), 1);
    const QString formulario = scalar(QStringLiteral("SELECT FORMULARIO FROM TA_CONFIG_FORM"))
                                   .toString();
    EXPECT_TRUE(formulario.startsWith(exeName()));
    EXPECT_FALSE(formulario.contains(QStringLiteral("@Password"), Qt::CaseInsensitive));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM")).toString(),
              QStringLiteral("[Nombre_y_Apellido]|[Localidad]|idContacto"));

    KqDbGridA otra;
    otra.setPrimaryKey(QStringLiteral("idContacto"));
    otra.setSql(consultaContactos());
    otra.setColumnas(true);
    otra.setPageSize(50);
    otra.LoadKqDBGrid();
    EXPECT_EQ(otra.CamposSel(), QStringLiteral("[Nombre_y_Apellido],[Localidad],idContacto"));
    EXPECT_EQ(otra.grilla().TextMatrix(0, 2), QStringLiteral("Localidad"));

    // Another user keeps a layout of his own.
    db.setUsuario(QStringLiteral("O'NEIL"));
    KqDbGridA ajena;
    ajena.setPrimaryKey(QStringLiteral("idContacto"));
    ajena.setSql(consultaContactos());
    ajena.setColumnas(true);
    ajena.LoadKqDBGrid();
    EXPECT_TRUE(ajena.CamposSel().isEmpty());
}

TEST_F(GridTest, ApplyingWithNothingTickedKeepsEveryField)
{
    cargar(50, QStringLiteral("Select * from MA_VINCULARI "));
    pulsar("cmdColumnas");
    pulsar("cmdAplicar");
    // Every column of the table, its last one included, and the key once.
    EXPECT_TRUE(grid.CamposSel().startsWith(QStringLiteral("[IdContacto], [Nombre_y_Apellido]")));
    EXPECT_TRUE(grid.CamposSel().endsWith(QStringLiteral("[mailOT]"))) << qPrintable(grid.CamposSel());
    EXPECT_EQ(grid.CamposSel().count(QStringLiteral("IdContacto"), Qt::CaseInsensitive), 1);
    EXPECT_EQ(grid.grilla().TextMatrix(0, grid.grilla().Cols() - 1), QStringLiteral("mailOT"));
}

TEST_F(GridTest, MovingAnEntryUntabsItAndCancelChangesNothing)
{
    cargar(50);
    pulsar("cmdColumnas");
    auto *lista = parte<QListWidget>("LstCampos");
    lista->item(1)->setCheckState(Qt::Checked);
    lista->setCurrentRow(1);
    parte<QAbstractButton>("ImgSubir")->click();
    EXPECT_EQ(entradas(lista).first(), QStringLiteral("Domicilio"));
    EXPECT_TRUE(entradas(lista, true).isEmpty());
    lista->item(3)->setCheckState(Qt::Checked);
    pulsar("CmdCancelarSel");
    EXPECT_TRUE(parte<QWidget>("FrmSelCol")->isHidden());
    EXPECT_TRUE(grid.CamposSel().isEmpty());
    EXPECT_EQ(count(QStringLiteral("TA_CONFIG_FORM")), 0);
}

} // namespace
