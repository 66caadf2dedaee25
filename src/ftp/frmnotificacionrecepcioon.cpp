#include "ftp/frmnotificacionrecepcioon.h"

#include "platform/skin/skinframework.h"
#include "platform/ui/twips.h"
#include "forms/formlook.h"

#include <QLabel>
#include <QProgressBar>

FrmNotificacionRecepcioon &FrmNotificacionRecepcioon::instance()
{
    // Widgets must not outlive the application: created once, never destroyed.
    static auto *form = new FrmNotificacionRecepcioon;
    return *form;
}

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
    setWindowTitle(QStringLiteral("Recepcionando..."));
    setFixedSize(twips::toPixels(6285), twips::toPixels(1830));

    LblTitulo = new QLabel(QStringLiteral("Recepcionando información de Puntos de Venta"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setGeometry(twips::rect(15, 60, 6255, 285));

    LblInfo = new QLabel(QStringLiteral("..."), this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    LblInfo->setGeometry(twips::rect(15, 405, 6255, 450));

    LblProgreso = new QLabel(QStringLiteral("."), this);
    LblProgreso->setObjectName(QStringLiteral("LblProgreso"));
    LblProgreso->setGeometry(twips::rect(15, 915, 6255, 285));

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setGeometry(twips::rect(15, 1260, 6255, 375));

    SkinFramework1 = new skin::SkinFramework(this);
    SkinFramework1->setObjectName(QStringLiteral("SkinFramework1"));

    CargarSkin(this);
}

void FrmNotificacionRecepcioon::CargarSkin(QWidget *formulario)
{
    CargaSkinDeUsuario(formulario);
}
