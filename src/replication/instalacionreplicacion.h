#pragma once

#include <QString>
#include <QStringList>

// The replication's defaults of the installation, section [Replicacion] of "Instalacion.ini" in
// the program folder (passwords in the encoded form); empty when missing. The program itself
// holds no host name or credential.
namespace instalacionReplicacion {

QString servidorRemoto();
QString servidorRemotoRespaldo();
QString baseRemota();
QString usuarioRemoto();
QString claveRemota();
QString claveGrupo();

// The family's programs (executable names without extension) whose failed reach test leaves
// pending flags for the terminal's own synchronisation.
QStringList programasClientes();
QStringList programasTablas();
QStringList programasArticulos();

} // namespace instalacionReplicacion
