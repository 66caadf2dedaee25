#pragma once

#include <QString>

// The printing settings of the installation, section [Impresion] of "Instalacion.ini" in the
// program folder; a missing key reads as empty.
namespace instalacionImpresion {

// Executable name (without extension) of the family's deferred-printing program, which prints
// the destination "Controlador Fiscal:" that every other program leaves alone.
QString programaImpresionDiferida();
bool esProgramaImpresionDiferida();

// A Windows path of the data (report files, report folders) as a local path. The key
// "TraduceRutas" lists "prefix|folder" pairs separated by ";": the first prefix the path
// begins with (letter case ignored) is replaced by its folder. A path no prefix matches comes
// back unchanged.
QString traduceRuta(const QString &ruta);
// The same with the pairs given.
QString traduceRuta(const QString &ruta, const QString &reglas);

// The device of serial port n: the key "COMn" (e.g. "COM2=/dev/ttyUSB0"), else /dev/ttyS(n-1).
QString dispositivoPuerto(int numero);

} // namespace instalacionImpresion
