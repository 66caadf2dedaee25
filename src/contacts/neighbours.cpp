#include "contacts/neighbours.h"

namespace contactos {

namespace {

AbrirEnvio &envio()
{
    static AbrirEnvio hook;
    return hook;
}

ExportaPlanilla &planilla()
{
    static ExportaPlanilla hook;
    return hook;
}

MostrarMapa &mapa()
{
    static MostrarMapa hook;
    return hook;
}

} // namespace

void setAbrirEnvio(AbrirEnvio hook)
{
    envio() = std::move(hook);
}

void abrirEnvio(const QString &remitente, const QString &destinatarios)
{
    if (envio())
        envio()(remitente, destinatarios);
}

void setExportaPlanilla(ExportaPlanilla hook)
{
    planilla() = std::move(hook);
}

void exportaPlanilla(const QString &sentencia, const QString &conexion, const QString &titulo)
{
    if (planilla())
        planilla()(sentencia, conexion, titulo);
}

void setMostrarMapa(MostrarMapa hook)
{
    mapa() = std::move(hook);
}

void mostrarMapa(const QStringList &cuentas)
{
    if (mapa())
        mapa()(cuentas);
}

} // namespace contactos
