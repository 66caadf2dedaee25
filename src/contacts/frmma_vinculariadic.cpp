#include "contacts/frmma_vinculariadic.h"

#include "forms/formlook.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

void situar(QWidget *w, int x, int y, int ancho, int alto)
{
    w->setGeometry(twips::toPixels(x), twips::toPixels(y), twips::toPixels(ancho),
                   twips::toPixels(alto));
}

} // namespace

FrmMA_VinculariAdic::FrmMA_VinculariAdic(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMA_VinculariAdic"));
    setWindowTitle(QStringLiteral("..."));
    resize(twips::toPixels(6105), twips::toPixels(3300));
    Label1 = new QLabel(this);
    situar(Label1, 120, 240, 1335, 255);
    Text1 = new QLineEdit(this);
    situar(Text1, 1440, 240, 3135, 285);
    Command2 = new QPushButton(QStringLiteral("&Quitar"), this);
    situar(Command2, 4680, 240, 1215, 255);
    Command1 = new QPushButton(QStringLiteral("&Cerrar"), this);
    situar(Command1, 4680, 600, 1215, 255);
    List1 = new QListWidget(this);
    List1->setFont(QFont(QStringLiteral("Times New Roman"), 8));
    situar(List1, 120, 600, 4455, 2580);
    AplicaIcono(this);
}

FrmMA_VinculariAdic &formDatosAdicionales()
{
    static FrmMA_VinculariAdic *ventana = new FrmMA_VinculariAdic;
    return *ventana;
}
