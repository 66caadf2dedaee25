// Banner (windows/): `Dll_Display` owns its `Lbf_CtrlDisplay` window; the cancel state is the
// button caption "Abortado", reset by `CartelInicio`.

#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class Lbf_CtrlDisplay;

// The banner shown during long operations: CartelInicio once, CartelMostrar at every step (it
// reports a press of the cancel button and lets pending events run), CartelCerrar at the end.
// The window is created on first use and destroyed by CartelCerrar.
class Dll_Display
{
public:
    // A line of CartelMostrar: std::nullopt leaves the line as it is.
    using Linea = std::optional<QVariant>;

    Dll_Display();
    ~Dll_Display();

    void CartelInicio(const QString &Titulo, bool PermiteCancelar);
    // Lines given replace their texts (Null empties one). A line with no text form throws the
    // type-mismatch error, the lines before it already written.
    void CartelMostrar(bool &Cancelado, const Linea &L1 = std::nullopt,
                       const Linea &l2 = std::nullopt, const Linea &l3 = std::nullopt);
    void CartelCerrar();
    // True keeps the banner above every window that is not itself kept on top.
    void Siempre_Visible(bool valor);

private:
    Lbf_CtrlDisplay &ventana();
    static QString NuloAVacio(const QVariant &valor);

    std::unique_ptr<Lbf_CtrlDisplay> m_ventana;
};
