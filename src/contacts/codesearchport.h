#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

// What the contact form uses of the code-search box placed over its boxes: the box's
// properties, the routine that places it over a host box on a search key, and its event. The
// program installs a factory that wraps the real control; without one the form gets a box that
// never opens.
class CodeSearchPort
{
public:
    virtual ~CodeSearchPort() = default;

    virtual void setConnString(const QString &text) = 0;
    virtual void setBuscar(const QString &text) = 0;
    virtual void setCodigoAnt(const QString &text) = 0;
    // The signed-in user: the control checks rights and the seller restriction with it.
    virtual void setUsuario(const QString &user) = 0;
    virtual QString Codigo() const = 0;
    virtual QString TextoIngresado() const = 0;
    virtual bool Visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // Places the box over `host` for a search key on a box whose Tag names a table the control
    // takes, or refreshes its list; other keys and boxes do nothing.
    virtual void ActivaBusquedaCodigo(QLineEdit *host, int &KeyCode, const QString &modo) = 0;

    // Raised by the box: a code was chosen; the box lost the focus.
    std::function<void()> CodigoSeleccionado;
    std::function<void()> LostFocus;
};

using CodeSearchFactory = std::function<std::unique_ptr<CodeSearchPort>(QWidget *form)>;

// nullptr restores the box that never opens.
void setCodeSearchFactory(CodeSearchFactory factory);
std::unique_ptr<CodeSearchPort> createCodeSearch(QWidget *form);
