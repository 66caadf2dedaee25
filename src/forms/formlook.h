#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class PanelStatusBar;
class QWidget;

// The family's look of a window: font, skin, flat controls and command-bar colours from the
// shared INI file, the window icon, and the status bar of a main window. None of these reports
// an error: a step that fails is passed over.

// The skin style last read from the INI file ("Styles").
extern qint16 gEstiloSkin;

// Reads the user's font and skin (sections "<USER>_<DATABASE>Font", …FontSize, …Styles of
// "Zq418mt.ini"), skins the window through its "SkinFramework1", sets the font of the ordinary
// controls, makes text boxes, combo boxes and buttons flat when `plano` (neither on the window
// "FRMMdi" nor inside the configuration program), and gives every command bar the colour style
// that matches the skin.
void AplicaEstilo(QWidget *ventana, bool plano = true);

// The executable names (without extension, any letter case) of the family's configuration
// program, whose windows keep their own fonts and controls; a setting of the installation,
// "CFGConsXqj" by default.
void setConfigurationProgramNames(const QStringList &names);

// The skin part of the look alone: the style of the user and database ("Styles", 4 when
// missing, kept in gEstiloSkin), loaded into the window's "SkinFramework1" and applied.
void CargaSkinDeUsuario(QWidget *ventana);

// The command bar's colour style for a skin style: 0 gives 1, 2 gives 3, 3 gives 4, 4 gives 5,
// anything else 2.
qint16 TemaDeEstilo(qint16 estilo);

// The program's icon (resource ":/ICONKELQUAR", else the file "kelquar.ico" of the current
// folder) and the toolbar style gFlatToolbars on the toolbars "UtilKep1", "TBarRep1" and
// "Util0011".
void AplicaIcono(QWidget *ventana);

// Shows the message in the panel "MENSAJE". The first call also fills the panels "VERSION",
// "SERVER", "BASEDEDATOS", "USUARIO" and "CAJA" and sizes the seven panels; it inserts the
// cash register gCaja ("1" when empty) into V_TA_Cajas when it is missing there.
void ArmaBarraEstado(PanelStatusBar &barra, const QString &mensaje);
