#include "contacts/codesearchport.h"

namespace {

class ClosedCodeSearch : public CodeSearchPort
{
public:
    void setConnString(const QString &) override {}
    void setBuscar(const QString &) override {}
    void setCodigoAnt(const QString &) override {}
    void setUsuario(const QString &) override {}
    QString Codigo() const override { return QString(); }
    QString TextoIngresado() const override { return QString(); }
    bool Visible() const override { return false; }
    void setVisible(bool) override {}
    void ActivaBusquedaCodigo(QLineEdit *, int &, const QString &) override {}
};

CodeSearchFactory &factory()
{
    static CodeSearchFactory f;
    return f;
}

} // namespace

void setCodeSearchFactory(CodeSearchFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<CodeSearchPort> createCodeSearch(QWidget *form)
{
    if (factory())
        return factory()(form);
    return std::make_unique<ClosedCodeSearch>();
}
