#pragma once

#include <QString>

// The fiscal identity a voucher prints for a business unit: from the unit's row of
// v_ta_unidadNegocio and its per-unit settings ("INICIO_ACTIVIDADES_UN_1", …), each item the
// unit does not supply taken from the company-wide settings. The outputs are read and
// written: only empty ones get a company-wide value, and the point of sale, which has none,
// keeps what the caller passed when the unit gives none. An empty unit code asks for the
// company-wide data only. Failures reach the caller.
void DatosEmpresaUNegocio(const QString &unidad, QString &razonSocial, QString &cuit,
                          QString &inicioActividades, QString &ingresosBrutos,
                          QString &condicionIva, QString &puntoDeVenta, QString &domicilio);
