#include "sharedwindows/lbf_ctrldisplay.h"

#include "platform/ui/centre.h"
#include "platform/ui/twips.h"
#include "sharedwindows/busyframes.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int CuadrosAnimacion = 12;
constexpr double Opacidad = 200.0 / 255.0;

} // namespace

const QString Lbf_CtrlDisplay::Abortado = QStringLiteral("Abortado");

Lbf_CtrlDisplay::Lbf_CtrlDisplay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , ImageList1(CuadrosAnimacion)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setFixedSize(twips::toPixels(7845), twips::toPixels(2790));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    QFont font(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
    for (int i = 0; i < 3; ++i) {
        LblCtrol[i] = new QLabel(this);
        LblCtrol[i]->setObjectName(QStringLiteral("LblCtrol"));
        LblCtrol[i]->setProperty("Index", i);
        LblCtrol[i]->setGeometry(twips::rect(0, 120 + 360 * i, 7815, 290));
        LblCtrol[i]->setAlignment(Qt::AlignCenter);
        LblCtrol[i]->setFont(font);
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips::rect(3480, 1320, 1095, 975));
    Image1->setAlignment(Qt::AlignCenter);

    CmdDisplayCancelar = new QPushButton(this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(twips::rect(3120, 2400, 1695, 375));
    connect(CmdDisplayCancelar, &QPushButton::clicked, this,
            &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);
    Timer1->start(100);

    Form_Load();
}

void Lbf_CtrlDisplay::Form_Load()
{
    ui::centreOnScreen(*this);
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    showFrame(1);
    setWindowOpacity(Opacidad);
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click()
{
    CmdDisplayCancelar->setText(Abortado);
}

void Lbf_CtrlDisplay::Timer1_Timer()
{
    ++m_frameCounter;
    showFrame(m_frameCounter);
    if (m_frameCounter == CuadrosAnimacion)
        m_frameCounter = 0;
}

void Lbf_CtrlDisplay::showFrame(int number)
{
    // A frame the list lacks leaves the picture as it is. A frame is drawn when first shown:
    // a banner that closes within the second never shows most of them.
    if (number < 1 || number > ImageList1.size())
        return;
    QPixmap &frame = ImageList1[number - 1];
    if (frame.isNull())
        frame = busyFrame(number - 1, CuadrosAnimacion, QSize(48, 48));
    Image1->setPixmap(frame);
}
