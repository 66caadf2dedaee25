#include "ftp/frmmsg.h"

#include "platform/skin/skinframework.h"
#include "platform/ui/twips.h"
#include "forms/formlook.h"

#include <QLabel>
#include <QProgressBar>

FrmMsg &FrmMsg::instance()
{
    static auto *form = new FrmMsg;
    return *form;
}

FrmMsg::FrmMsg(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("Jwd-Kep"));
    setFixedSize(twips::toPixels(6585), twips::toPixels(1740));

    lbllinea1 = new QLabel(QStringLiteral("..."), this);
    lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
    lbllinea1->setGeometry(twips::rect(105, 120, 6375, 285));

    Label1 = new QLabel(QStringLiteral("..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(twips::rect(105, 480, 6375, 555));

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setGeometry(twips::rect(105, 1140, 6375, 375));

    SkinFramework1 = new skin::SkinFramework(this);
    SkinFramework1->setObjectName(QStringLiteral("SkinFramework1"));

    AplicaEstilo(this, true);
}
