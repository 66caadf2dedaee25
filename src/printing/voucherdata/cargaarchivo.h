#pragma once

#include <QString>

namespace ado { class Field; }

// Image files into binary fields of a row being written. Every failure is passed over: a
// missing or unreadable file leaves the field without the file's data.

// The whole file as one value; an empty file gives the field no data.
void CargaArchivoEnCampo(ado::Field &campo, const QString &archivo);
// The file appended in pieces: first its length modulo 1024 bytes, then blocks of 1024.
void CargaArchivoEnCampoPorBloques(ado::Field &campo, const QString &archivo);
