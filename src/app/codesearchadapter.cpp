#include "app/codesearchadapter.h"

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"

CodeSearchAdapter::CodeSearchAdapter(QWidget *form)
    : m_box(new BusquedaCodigo(form))
{
    m_box->setObjectName(QStringLiteral("BusquedaCodigo1"));
    m_box->hide();
    QObject::connect(m_box, &BusquedaCodigo::CodigoSeleccionado, &m_context, [this] {
        if (CodigoSeleccionado)
            CodigoSeleccionado();
    });
    QObject::connect(m_box, &BusquedaCodigo::focusLost, &m_context, [this] {
        if (LostFocus)
            LostFocus();
    });
}

CodeSearchAdapter::~CodeSearchAdapter() = default;

void CodeSearchAdapter::setConnString(const QString &text)
{
    m_box->setGConnString(text);
}

void CodeSearchAdapter::setBuscar(const QString &text)
{
    m_box->Buscar = text;
}

void CodeSearchAdapter::setCodigoAnt(const QString &text)
{
    m_box->CodigoAnt = text;
}

void CodeSearchAdapter::setUsuario(const QString &user)
{
    m_box->Usuario = user;
}

QString CodeSearchAdapter::Codigo() const
{
    return m_box->Codigo;
}

QString CodeSearchAdapter::TextoIngresado() const
{
    return m_box->TextoIngresado;
}

bool CodeSearchAdapter::Visible() const
{
    return m_box && !m_box->isHidden();
}

void CodeSearchAdapter::setVisible(bool visible)
{
    m_box->setVisible(visible);
}

void CodeSearchAdapter::ActivaBusquedaCodigo(QLineEdit *host, int &KeyCode, const QString &modo)
{
    ::ActivaBusquedaCodigo(m_box, host, KeyCode, modo);
}
