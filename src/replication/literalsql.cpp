#include "replication/literalsql.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "platform/ado/types.h"
#include "platform/text/currency.h"
#include "utilities/textutils.h"

#include <QDateTime>
#include <QLocale>

namespace {

enum class Clase { Texto, Numero, Logico, Fecha, Binario };

Clase claseDe(const QVariant &valor, int tipo)
{
    if (esBinario(valor, tipo))
        return Clase::Binario;
    if (DB_Dll::ADOBoolean(tipo))
        return Clase::Logico;
    if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo))
        return Clase::Numero;
    if (DB_Dll::adodate(tipo))
        return Clase::Fecha;
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
        return Clase::Logico;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return Clase::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Clase::Fecha;
    default:
        break;
    }
    if (valor.metaType() == QMetaType::fromType<text::Currency>())
        return Clase::Numero;
    return Clase::Texto;
}

QString numero(const QVariant &valor)
{
    if (valor.metaType() == QMetaType::fromType<text::Currency>())
        return valor.value<text::Currency>().toString();
    switch (valor.metaType().id()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return valor.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        break;
    }
    return gUtil().TextoAImporte(gUtil().TextoDeCampo(valor)).toString();
}

QString fecha(const QVariant &valor)
{
    QDateTime momento = valor.toDateTime();
    if (!momento.isValid())
        return DB_Dll::textLiteral(gUtil().TextoDeCampo(valor));
    const QString formato = momento.time().msec() != 0
                                ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                : QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    return u'\'' + momento.toString(formato) + u'\'';
}

} // namespace

bool esBinario(const QVariant &valor, int tipo)
{
    return tipo == ado::adBinary || tipo == ado::adVarBinary || tipo == ado::adLongVarBinary
        || valor.typeId() == QMetaType::QByteArray;
}

QString literalSQL(const QVariant &valor, int tipo)
{
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("NULL");
    switch (claseDe(valor, tipo)) {
    case Clase::Logico: {
        if (valor.metaType().id() == QMetaType::Bool)
            return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        const QString texto = gUtil().TextoDeCampo(valor);
        if (texto.isEmpty())
            return QStringLiteral("0");
        return TextoABool(texto, true) ? QStringLiteral("1") : QStringLiteral("0");
    }
    case Clase::Numero:
        return numero(valor);
    case Clase::Fecha:
        return fecha(valor);
    case Clase::Binario:
        return QStringLiteral("0x") + QString::fromLatin1(valor.toByteArray().toHex().toUpper());
    case Clase::Texto:
        break;
    }
    return DB_Dll::textLiteral(gUtil().TextoDeCampo(valor));
}
