#pragma once

#include "database/db_dll.h"

#include <QString>

#include <functional>
#include <memory>

// The reconnection window as the reconnection series drives it.
class VentanaReconexion
{
public:
    virtual ~VentanaReconexion() = default;
    // Shows the window for a new series: both buttons unpressed, the message, the bar at 0.
    virtual void iniciaSerie(const QString &mensaje) = 0;
    // One attempt: the bar at `porcentaje`; "Reintentar" can be pressed on the last one.
    virtual void intento(int porcentaje, bool ultimo) = 0;
    virtual bool cancelado() const = 0;
    virtual bool reintentar() const = 0;
};

// The windows the database object shows, which live in the layers above it: the program
// installs them at start-up and tests replace them.
struct DatabaseUi
{
    // The connection dialog, filled from its argument and shown modally; cancels when unset.
    std::function<DB_Dll::Acceso(const DB_Dll::Acceso &inicial)> dialogoAcceso;
    // The installation's database login password, decoded; empty when unset.
    std::function<QString()> claveLoginBase;
    // A new reconnection window; without one the attempts run unseen and cannot be cancelled.
    std::function<std::unique_ptr<VentanaReconexion>()> ventanaReconexion;
};

// The port every DB_Dll reaches its windows through.
DatabaseUi &databaseUi();
