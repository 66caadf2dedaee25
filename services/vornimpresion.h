#pragma once

#include <QString>

// The family's report print class: where the report files are. Start-up hands it the program
// folder.
class VornImpresion
{
public:
    QString RutaReportes() const { return m_ruta; }
    void setRutaReportes(const QString &ruta) { m_ruta = ruta; }

private:
    QString m_ruta;
};
