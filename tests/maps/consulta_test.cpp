#include "tests/maps/mapastest.h"

#include "lookup/gclscons.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/modal_seam.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The account look-up of the route boxes, driven as a user would.
class ConsultaCuentas : public MapasTest
{
protected:
    ConsultaCuentas()
    {
        Lib_ClsCons3 &cons = gClsCons();
        cons.gRutaMascaraConsultas = folder.filePath(QStringLiteral("CONSULTAS.XQJ"));
        cons.gUsarMascarasConsultas = true;
        cons.CreaMascarasDefault();
    }
    ~ConsultaCuentas() override
    {
        Lib_ClsCons3 &cons = gClsCons();
        cons.gRutaMascaraConsultas.clear();
        cons.gUsarMascarasConsultas = false;
        cons.ValorDevuelto.clear();
        cons.CampoDevuelto.clear();
    }
};

} // namespace

TEST_F(ConsultaCuentas, RouteBoxLooksUpCustomersAndSuppliersOnly)
{
    QStringList ofrecidas;
    lookup::setModalRunner([&](QDialog &d) {
        auto &f = dynamic_cast<Lib_FrmCons3 &>(d);
        for (int i = 0; i < f.ListView1->topLevelItemCount(); ++i)
            ofrecidas.append(f.ListView1->topLevelItem(i)->text(0).trimmed());
        const auto filas = f.ListView1->findItems(QStringLiteral("O'Brien"), Qt::MatchContains, 0);
        ASSERT_FALSE(filas.isEmpty());
        f.ListView1->setCurrentItem(filas.first());
        f.CmdAceptar->click();
    });
    mapa().ControlActivo = mapa().TxtOrigen;
    mapa().CmdBuscar->click();
    ofrecidas.sort();
    // The bank account is neither customer nor supplier.
    EXPECT_EQ(ofrecidas, (QStringList{QStringLiteral("Alvarez SA"),
                                      QStringLiteral("O'Brien </script>"),
                                      QStringLiteral("Zapata Hnos")}));
    EXPECT_EQ(mapa().TxtOrigen->text(), QStringLiteral("Av. de Mayo 5,CABA,Buenos Aires"));

    // Cancelled: the box is emptied.
    lookup::setModalRunner([](QDialog &d) {
        dynamic_cast<Lib_FrmCons3 &>(d).cmdCancelar->click();
    });
    mapa().ControlActivo = mapa().TxtDestino;
    mapa().TxtDestino->setText(QStringLiteral("algo"));
    mapa().CmdBuscar->click();
    EXPECT_TRUE(mapa().TxtDestino->text().isEmpty());
}
