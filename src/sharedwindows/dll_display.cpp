#include "sharedwindows/dll_display.h"

#include "settings/globals.h"
#include "errors/runtimeerror.h"
#include "base/vornutil.h"
#include "sharedwindows/lbf_ctrldisplay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

Dll_Display::Dll_Display() = default;

Dll_Display::~Dll_Display() = default;

Lbf_CtrlDisplay &Dll_Display::ventana()
{
    if (!m_ventana)
        m_ventana = std::make_unique<Lbf_CtrlDisplay>();
    return *m_ventana;
}

void Dll_Display::CartelInicio(const QString &Titulo, bool PermiteCancelar)
{
    Lbf_CtrlDisplay &banner = ventana();
    banner.Timer1->start(100);
    banner.setWindowTitle(Titulo);
    // A new operation must not inherit the press that cancelled the previous one.
    banner.CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    banner.CmdDisplayCancelar->setVisible(PermiteCancelar);
    banner.show();
}

void Dll_Display::CartelMostrar(bool &Cancelado, const Linea &L1, const Linea &l2,
                                const Linea &l3)
{
    Lbf_CtrlDisplay &banner = ventana();
    const Linea *lineas[] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        if (lineas[i]->has_value())
            banner.LblCtrol[i]->setText(NuloAVacio(**lineas[i]));
    }
    banner.repaint();
    Cancelado = banner.CmdDisplayCancelar->text() == Lbf_CtrlDisplay::Abortado;
    QCoreApplication::processEvents();
}

void Dll_Display::CartelCerrar()
{
    Lbf_CtrlDisplay &banner = ventana();
    banner.Timer1->stop();
    banner.hide();
    m_ventana.reset();
}

void Dll_Display::Siempre_Visible(bool valor)
{
    Lbf_CtrlDisplay &banner = ventana();
    // Changing a window's flags hides it.
    const bool visible = banner.isVisible();
    banner.setWindowFlag(Qt::WindowStaysOnTopHint, valor);
    if (visible)
        banner.show();
}

QString Dll_Display::NuloAVacio(const QVariant &valor)
{
    const QString texto = gUtil().TextoDeCampo(valor);
    // A value with no text form (an object, a list) fails, as the family's conversion does.
    if (texto.isEmpty() && valor.isValid() && !valor.isNull() && !valor.canConvert<QString>())
        runtimeerror::raise(runtimeerror::TypeMismatch);
    return texto;
}
