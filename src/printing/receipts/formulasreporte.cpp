#include "printing/receipts/formulasreporte.h"

QStringList FormulasReporte::paraImprimir() const
{
    QStringList formulas;
    for (const QString &entrada : m_entradas) {
        if (!entrada.isEmpty())
            formulas.append(entrada);
    }
    return formulas;
}
