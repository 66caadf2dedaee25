#pragma once

#include <QString>

// The family's report print class. Start-up hands it the program folder; rendering belongs to
// the printing work.
class VornImpresion
{
public:
    QString RutaReportes() const { return m_ruta; }
    void setRutaReportes(const QString &ruta) { m_ruta = ruta; }

private:
    QString m_ruta;
};
