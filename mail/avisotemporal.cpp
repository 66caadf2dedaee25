/*
 * Shows a timed notice through the installed handler or, when none is set, through a message box
 * that accepts itself.
 */
#include "mail/avisotemporal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace {

AvisoTemporal &instalado()
{
    static AvisoTemporal aviso;
    return aviso;
}

} // namespace

void setAvisoTemporal(AvisoTemporal aviso)
{
    instalado() = std::move(aviso);
}

void MostrarAvisoTemporal(const QString &mensaje, int estilo, const QString &titulo,
                          int segundos)
{
    if (instalado()) {
        instalado()(mensaje, estilo, titulo, segundos);
        return;
    }
    QMessageBox caja(estilo == 16 ? QMessageBox::Critical : QMessageBox::Information, titulo,
                     mensaje, QMessageBox::Ok);
    caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    // With segundos at 5 this fires after 5000 ms; closing the box earlier destroys it, which
    // cancels the pending call.
    QTimer::singleShot(segundos * 1000, &caja, &QMessageBox::accept);
    caja.exec();
}
