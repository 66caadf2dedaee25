#pragma once

#include "contacts/codesearchport.h"

#include <QObject>
#include <QPointer>

class BusquedaCodigo;

// The contact form's code-search box: the shared control, placed hidden on the form.
class CodeSearchAdapter : public CodeSearchPort
{
public:
    explicit CodeSearchAdapter(QWidget *form);
    ~CodeSearchAdapter() override;

    void setConnString(const QString &text) override;
    void setBuscar(const QString &text) override;
    void setCodigoAnt(const QString &text) override;
    void setUsuario(const QString &user) override;
    QString Codigo() const override;
    QString TextoIngresado() const override;
    bool Visible() const override;
    void setVisible(bool visible) override;
    void ActivaBusquedaCodigo(QLineEdit *host, int &KeyCode, const QString &modo) override;

private:
    // Owned by the form, which may outlive this adapter by a moment.
    QPointer<BusquedaCodigo> m_box;
    // The box's signals reach this adapter only while it lives.
    QObject m_context;
};
