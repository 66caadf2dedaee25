#pragma once

#include "database/db_dll.h"
#include "database/session.h"

#include <QString>
#include <QStringList>

// The settings the program consults often, loaded once by the start-up (CargaConfiguracion)
// and kept for the whole run.

struct CfgArticulo
{
    QString UnidadMedidaKG;   // "UNIDADDEMEDIDA_KG"
};

extern bool gMostrarStockenConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern bool gExigeClaveConsultaLikeArticulos;
extern QString gCantidadDecimales;        // the setting's text (" " when missing)
extern CfgArticulo gCfgArticulo;
extern bool gRazonSocialPorUneg;
extern bool gMaderera;
extern bool gUtilizarFechaDia;
extern bool gAsignaLoteING;
extern bool gAsignaLoteINGOP;

// Loads the values above, the signed-in user's business unit (gUNegocio) and readable form
// colours (gColorFondo, gColorLetra) from the main database. Reports nothing: a step that
// fails is skipped.
void CargaConfiguracion();

// Reads `s.usuario`'s business unit into `s.unidadNegocio`; without a row (or on a failed
// read) it keeps its value, and an empty one becomes "   1".
void leeUnidadNegocio(DB_Dll &db, Sesion &s);

// True when `tasa` equals one of the configured VAT rates ("PIVA", "PIVAREC", "PIVADIF",
// "PIVADIF1", "PIVADIF2", read in that order until one matches).
bool EsAlicuotaIVA(float tasa);

// The executable names (without extension, any letter case) of the family's sales programs,
// which take their amount decimals from "CantidadDecimalesVentas"; a setting of the
// installation, empty by default.
void setSalesProgramNames(const QStringList &names);
