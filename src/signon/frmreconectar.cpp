#include "signon/frmreconectar.h"

#include "database/databaseui.h"
#include "platform/ui/centre.h"
#include "platform/ui/twips.h"

#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

frmReconectar *loaded = nullptr;

class Ventana : public VentanaReconexion
{
public:
    ~Ventana() override
    {
        m_window->hide();
        delete m_window;
    }

    void iniciaSerie(const QString &mensaje) override
    {
        m_window->Cancelar = false;
        m_window->Reintentar = false;
        m_window->lblMensaje->setText(mensaje);
        m_window->prgIntentos->setValue(0);
        m_window->repaint();
        m_window->show();
        m_window->repaint();
    }

    void intento(int porcentaje, bool ultimo) override
    {
        m_window->prgIntentos->setValue(porcentaje);
        m_window->CmdReintentar->setEnabled(ultimo);
    }

    bool cancelado() const override { return m_window->Cancelar; }
    bool reintentar() const override { return m_window->Reintentar; }

private:
    frmReconectar *m_window = new frmReconectar;
};

} // namespace

std::unique_ptr<VentanaReconexion> cargaFrmReconectar()
{
    return std::make_unique<Ventana>();
}

frmReconectar::frmReconectar(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(QStringLiteral("Intentando reconectar con el servidor"));
    setFixedSize(twips::toPixels(5400), twips::toPixels(2100));

    lblMensaje = new QLabel(QStringLiteral("Intentando reconectar con el servidor"), this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    lblMensaje->setWordWrap(true);
    lblMensaje->setGeometry(twips::rect(240, 180, 4920, 600));

    prgIntentos = new QProgressBar(this);
    prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
    prgIntentos->setRange(0, 100);
    prgIntentos->setValue(0);
    prgIntentos->setGeometry(twips::rect(240, 900, 4920, 300));

    CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
    CmdReintentar->setGeometry(twips::rect(1800, 1440, 1560, 420));
    connect(CmdReintentar, &QPushButton::clicked, this, [this] { Reintentar = true; });

    cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(twips::rect(3600, 1440, 1560, 420));
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar = true; });

    ui::centreOnScreen(*this);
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
