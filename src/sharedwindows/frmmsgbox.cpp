#include "sharedwindows/frmmsgbox.h"

#include "platform/ui/twips.h"
#include "sharedwindows/iconoventana.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr QStyle::StandardPixmap dibujos[5] = {
    QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
    QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
    QStyle::SP_MessageBoxInformation,
};

} // namespace

FrmMsgBox::FrmMsgBox()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    setWindowIcon(iconoVentana());
    setFixedSize(twips::toPixels(6720), twips::toPixels(2010));

    for (int i = 0; i < 5; ++i) {
        Image1[i] = new QLabel(this);
        Image1[i]->setObjectName(QStringLiteral("Image1"));
        Image1[i]->setProperty("Index", i);
        Image1[i]->setGeometry(twips::rect(120, 240, 1020, 900));
        Image1[i]->setScaledContents(true);
        Image1[i]->setPixmap(style()->standardIcon(dibujos[i]).pixmap(156, 156));
        Image1[i]->setVisible(i == 4);
    }

    lblMensaje = new QLabel(QStringLiteral("Atencion!"), this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setGeometry(twips::rect(1440, 120, 4935, 1095));
    lblMensaje->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMensaje->setWordWrap(true);

    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setGeometry(twips::rect(1320, 1320 - 15, 6480 - 1320, 30));

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twips::rect(2040, 1440, 3375, 495));
    CmdAceptar->setDefault(true);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmMsgBox::CmdAceptar_Click);

    // A timer keeps the wait on the monotonic clock without spinning the processor.
    espera = new QTimer(this);
    espera->setSingleShot(true);
    espera->setTimerType(Qt::PreciseTimer);
    connect(espera, &QTimer::timeout, this, [this] {
        if (isVisible())
            hide();
    });
}

void FrmMsgBox::Form_Load()
{
    if (m_cargado)
        return;
    m_cargado = true;
    const QRect pantalla = QApplication::primaryScreen()->geometry();
    move(pantalla.left() + (pantalla.width() - width()) / 2,
         pantalla.top() + (pantalla.height() - height()) / 2);
    setWindowTitle(Titulo);
    lblMensaje->setText(Mensaje);
}

void FrmMsgBox::ActualizarLeyenda()
{
    setWindowTitle(Titulo);
    lblMensaje->setText(Mensaje);
    lblMensaje->repaint();
}

void FrmMsgBox::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
    if (Espera > 0 && !espera->isActive())
        espera->start(int(Espera) * 1000);
}

void FrmMsgBox::keyPressEvent(QKeyEvent *event)
{
    // The box has no cancel button: Escape does nothing, as on the family's forms.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closes the box at once and returns control to the caller, also while a wait runs.
void FrmMsgBox::CmdAceptar_Click()
{
    setWindowTitle(QStringLiteral("ATENCION"));
    lblMensaje->clear();
    espera->stop();
    hide();
}
