#include "controls/codesearch/calendario.h"

#include <QDate>
#include <QStringList>

namespace codesearch {

namespace {

const QStringList &meses()
{
    static const QStringList nombres = {
        QStringLiteral("Enero"),      QStringLiteral("Febrero"), QStringLiteral("Marzo"),
        QStringLiteral("Abril"),      QStringLiteral("Mayo"),    QStringLiteral("Junio"),
        QStringLiteral("Julio"),      QStringLiteral("Agosto"),  QStringLiteral("Septiembre"),
        QStringLiteral("Octubre"),    QStringLiteral("Noviembre"),
        QStringLiteral("Diciembre")};
    return nombres;
}

// A month or year given as a number or as the text of one.
std::optional<int> numero(const QVariant &valor)
{
    bool ok = false;
    const int n = valor.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QDate primeroDe(const QVariant &mes, const QVariant &anio)
{
    const auto m = numero(mes);
    const auto a = numero(anio);
    return m && a ? QDate(*a, *m, 1) : QDate();
}

} // namespace

QString NombreMes(int numero)
{
    return numero >= 1 && numero <= 12 ? meses().at(numero - 1) : QString();
}

int Nromes(const QString &nombre)
{
    for (int k = 0; k < 12; ++k) {
        if (meses().at(k).compare(nombre, Qt::CaseInsensitive) == 0)
            return k + 1;
    }
    return 0;
}

int CantidadDeDiasDelmes(const QVariant &mes, const QVariant &anio)
{
    if (numero(mes) == 12)
        return 31;
    const QDate primero = primeroDe(mes, anio);
    return primero.isValid() ? primero.daysInMonth() : 0;
}

Almanaque almanaque(const QVariant &mes, const QVariant &anio)
{
    Almanaque a;
    a.dias = CantidadDeDiasDelmes(mes, anio);
    const QDate primero = primeroDe(mes, anio);
    if (primero.isValid())
        a.desplazamiento = primero.dayOfWeek() % 7;
    return a;
}

} // namespace codesearch
