#include "sharedwindows/msgboxtemporal.h"

#include "errors/passover.h"
#include "sharedwindows/frmmsgbox.h"
#include "sharedwindows/msgboxtemporal_seam.h"

#include <QLabel>

#include <memory>

namespace {

MostradorMsgTemporal &mostradorInstalado()
{
    static MostradorMsgTemporal mostrador;
    return mostrador;
}

int indiceDibujo(qint16 estilo)
{
    switch (estilo) {
    case 16:
        return 0;
    case 64:
        return 1;
    case 32:
        return 2;
    case 48:
        return 3;
    default:
        return 4;
    }
}

} // namespace

void setMostradorMsgTemporal(MostradorMsgTemporal mostrador)
{
    mostradorInstalado() = std::move(mostrador);
}

void MostrarMsgTemporal(const QString &Mensaje, qint16 Estilo, const QString &Titulo,
                        qint16 Espera)
{
    if (mostradorInstalado()) {
        mostradorInstalado()(Mensaje, Estilo, Titulo, Espera);
        return;
    }
    Steps steps = passingOver();
    std::unique_ptr<FrmMsgBox> caja;
    steps.run([&] {
        caja = std::make_unique<FrmMsgBox>();
        caja->Mensaje = Mensaje;
        caja->Titulo = Titulo;
        caja->Espera = Espera;
    });
    if (!caja)
        return;
    steps.run([&] {
        caja->Form_Load();
        for (QLabel *imagen : caja->Image1)
            imagen->setVisible(false);
    });
    steps.run([&] { caja->Image1[indiceDibujo(Estilo)]->setVisible(true); });
    steps.run([&] { caja->exec(); });
}
