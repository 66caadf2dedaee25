#include "signon/frmreconectar.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {
frmReconectar *loaded = nullptr;
constexpr int Twips = 15;
} // namespace

frmReconectar::frmReconectar(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(QStringLiteral("Intentando reconectar con el servidor"));
    setFixedSize(5400 / Twips, 2100 / Twips);

    lblMensaje = new QLabel(QStringLiteral("Intentando reconectar con el servidor"), this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    lblMensaje->setWordWrap(true);
    lblMensaje->setGeometry(240 / Twips, 180 / Twips, 4920 / Twips, 600 / Twips);

    prgIntentos = new QProgressBar(this);
    prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
    prgIntentos->setRange(0, 100);
    prgIntentos->setValue(0);
    prgIntentos->setGeometry(240 / Twips, 900 / Twips, 4920 / Twips, 300 / Twips);

    CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
    CmdReintentar->setGeometry(1800 / Twips, 1440 / Twips, 1560 / Twips, 420 / Twips);
    connect(CmdReintentar, &QPushButton::clicked, this, [this] { Reintentar = true; });

    cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(3600 / Twips, 1440 / Twips, 1560 / Twips, 420 / Twips);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar = true; });

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    loaded = this;
}

frmReconectar::~frmReconectar()
{
    if (loaded == this)
        loaded = nullptr;
}

frmReconectar *frmReconectar::current()
{
    return loaded;
}
