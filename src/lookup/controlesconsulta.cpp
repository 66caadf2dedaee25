#include "lookup/controlesconsulta.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>

namespace lookup {

BotonesConsulta creaBotones(QWidget *ventana, int ancho, int alto)
{
    BotonesConsulta b;
    b.marco = new QFrame(ventana);
    b.marco->setObjectName(QStringLiteral("Frame1"));
    b.aceptar = new QPushButton(QStringLiteral("&Aceptar"), b.marco);
    b.aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    b.aceptar->setDefault(true);
    b.cancelar = new QPushButton(QStringLiteral("&Cancelar"), b.marco);
    b.cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    b.cancelar->setAutoDefault(false);
    b.nueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), b.marco);
    b.nueva->setObjectName(QStringLiteral("CmdNueva"));
    b.nueva->setAutoDefault(false);
    for (QPushButton *boton : {b.aceptar, b.cancelar, b.nueva})
        boton->resize(ancho, alto);
    return b;
}

QComboBox *creaCajaBusqueda(QWidget *padre)
{
    auto *caja = new QComboBox(padre);
    caja->setObjectName(QStringLiteral("CmbSearch"));
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    return caja;
}

} // namespace lookup
