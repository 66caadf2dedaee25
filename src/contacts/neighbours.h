// Commands that open windows of other folders go through hooks (`contacts/neighbours.h`): the send
// form (`setAbrirEnvio`: sender, recipients "a;b"), the spreadsheet export of a statement
// (`setExportaPlanilla`) and the map window (`setMostrarMapa`: the marked contacts' `CuentaRel`
// accounts, in row order). The code-search box is reached through `CodeSearchPort`
// (`setCodeSearchFactory`); without a factory the form gets a box that never opens. The program
// wires them in `app/wiring.cpp`.
//
// The program wires the map hook to `FrmMapa::mapaDeCuentas` (each account added, the window
// shown, the marker page written and opened).

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The windows of other parts of the program that the contacts windows open. The program wires
// them at start; while one is not wired its command does nothing.
namespace contactos {

// Opens the send form by hand, addressed from `remitente` to `destinatarios` ("a;b").
using AbrirEnvio = std::function<void(const QString &remitente, const QString &destinatarios)>;
void setAbrirEnvio(AbrirEnvio hook);
void abrirEnvio(const QString &remitente, const QString &destinatarios);

// Exports every row and column of `sentencia` to a spreadsheet under `titulo`.
using ExportaPlanilla = std::function<void(const QString &sentencia, const QString &conexion,
                                           const QString &titulo)>;
void setExportaPlanilla(ExportaPlanilla hook);
void exportaPlanilla(const QString &sentencia, const QString &conexion, const QString &titulo);

// Adds the address of each account to the map window (in order), shows it and writes the map
// page.
using MostrarMapa = std::function<void(const QStringList &cuentas)>;
void setMostrarMapa(MostrarMapa hook);
void mostrarMapa(const QStringList &cuentas);

} // namespace contactos
