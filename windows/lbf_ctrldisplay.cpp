#include "windows/lbf_ctrldisplay.h"

#include "windows/busyframes.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int CuadrosAnimacion = 12;
constexpr double Opacidad = 200.0 / 255.0;

int px(int twips)
{
    return qRound(twips / 15.0);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace

const QString Lbf_CtrlDisplay::Abortado = QStringLiteral("Abortado");

Lbf_CtrlDisplay::Lbf_CtrlDisplay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , ImageList1(busyFrames(CuadrosAnimacion, QSize(48, 48)))
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setFixedSize(px(7845), px(2790));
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
        LblCtrol[i]->setGeometry(twipsRect(0, 120 + 360 * i, 7815, 290));
        LblCtrol[i]->setAlignment(Qt::AlignCenter);
        LblCtrol[i]->setFont(font);
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(3480, 1320, 1095, 975));
    Image1->setAlignment(Qt::AlignCenter);

    CmdDisplayCancelar = new QPushButton(this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(twipsRect(3120, 2400, 1695, 375));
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
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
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
    // A frame the list lacks leaves the picture as it is.
    if (number >= 1 && number <= ImageList1.size())
        Image1->setPixmap(ImageList1.at(number - 1));
}
