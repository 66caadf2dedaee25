#pragma once

#include <QString>
#include <QStringList>

// The saved column layout: one TA_CONFIG_FORM row per program (with its command line) and
// database user.
namespace layoutrow {

// The command line without the value of "@Password", so that the encoded password is not
// stored and a changed password keeps the layout.
QString sinClave(const QString &lineaDeComandos);
// The program key: executable name and command line (without the password), at most 100
// characters.
QString formulario(const QString &programa, const QString &lineaDeComandos);
// The key rows were saved under before: the whole command line.
QString formularioAnterior(const QString &programa, const QString &lineaDeComandos);
// The keys a layout is looked up under, in order: the current one, then the one rows were
// saved under before when it differs.
QStringList formularios(const QString &programa, const QString &lineaDeComandos);
QString usuario(const QString &gUsuario);

// CamposSel as stored: "," becomes "|", blanks outside square brackets are dropped.
QString valor(const QString &CamposSel);
// A stored value back as CamposSel.
QString campos(const QString &VALOR);

QString consulta(const QString &formulario, const QString &usuario);
QString borrar(const QString &formulario, const QString &usuario);
QString insertar(const QString &formulario, const QString &usuario, const QString &CamposSel);

} // namespace layoutrow
