#pragma once

#include <QString>
#include <QStringList>

// The report-formula list a caller hands to printing. Entry 0 is the caller's own slot and is
// kept as it was passed; the formulas of a print are appended after it.
class FormulasReporte
{
public:
    FormulasReporte() : m_entradas(1) {}

    // Entry 0 as the caller passed it.
    const QString &entrada0() const { return m_entradas.first(); }
    void setEntrada0(const QString &texto) { m_entradas.first() = texto; }

    void agrega(const QString &formula) { m_entradas.append(formula); }
    // Entries 0 to size() - 1.
    qsizetype size() const { return m_entradas.size(); }
    const QString &at(qsizetype i) const { return m_entradas.at(i); }

    // What printing receives: every entry in order, empty ones left out.
    QStringList paraImprimir() const;

private:
    QStringList m_entradas;
};
