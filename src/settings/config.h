#pragma once

#include <QString>
#include <QVariant>

// The configuration store: rows of TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux,
// PoliticaNegocio) on the main database, and by key alone on the statistics database. Every
// read runs one query. A missing key reads as " " (one blank), told apart from an empty value.

// The table Cfg, CfgAux and GrabaDfg use on the main connection; empty until the start-up
// snapshot names it (Cfg and CfgAux then default it to "TA_CONFIGURACION").
extern QString gTablaConfiguracion;

// The value of `clave` (trimmed) and, in `valorAux`, its ValorAux. The group "DATOS" means any
// group. "" when the main connection is not open or after a failure given up on; "1" for an
// empty "THEME".
QString Cfg(const QString &clave, QString &valorAux,
            const QString &grupo = QStringLiteral("DATOS"));
QString Cfg(const QString &clave, const QString &valorAux,
            const QString &grupo = QStringLiteral("DATOS"));
QString Cfg(const QString &clave);

// The ValorAux of `clave`, or of `clave` with the value `valor` when that is not empty.
QString CfgAux(const QString &clave, const QString &valor = QString());

// Adds or updates the row of `clave` (the key stored trimmed and in capitals), or deletes it
// with `borra`. An empty `valorAux` leaves the stored one. A write that fails is logged to
// KQERR.LOG, without a dialog.
void GrabaDfg(const QString &clave, const QVariant &valor, const QString &valorAux = QString(),
              bool politica = false, const QString &grupo = QStringLiteral("DATOS"),
              bool recorta = true, bool borra = false);

// As Cfg, by key alone, on the statistics database.
QString CfgKQ(const QString &clave, QString &valorAux);
QString CfgKQ(const QString &clave);

// As GrabaDfg on the statistics database (looked up by key alone; ValorAux always trimmed).
void GrabaCfgKQ(const QString &clave, const QVariant &valor, const QString &valorAux = QString(),
                bool politica = false, const QString &grupo = QStringLiteral("DATOS"),
                bool recorta = true);
