#include "controls/grid/printpreview.h"
#include "controls/grid/printpreview_seam.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace printpreview {

namespace {

Visor &instalado()
{
    static Visor v;
    return v;
}

} // namespace

void mostrar(QTextDocument &documento, QWidget *padre)
{
    if (instalado()) {
        instalado()(documento, padre);
        return;
    }
    QPrinter impresora(QPrinter::HighResolution);
    QPrintPreviewDialog dialogo(&impresora, padre);
    dialogo.setWindowTitle(QStringLiteral("Vista previa"));
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&documento](QPrinter *p) { documento.print(p); });
    dialogo.exec();
}

void setVisor(Visor visor)
{
    instalado() = std::move(visor);
}

} // namespace printpreview
