#include "platform/qr/taxqr.h"

#include "platform/qr/qrimage.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTemporaryFile>

namespace qr {

namespace {

const char *const direccionBase = "https://www.afip.gob.ar/fe/qr/?p=";

bool soloDigitos(const QString &texto)
{
    for (QChar c : texto) {
        if (!c.isDigit())
            return false;
    }
    return !texto.isEmpty();
}

// A whole number from an integer or a digit text; a text with other characters stays a JSON
// text, so that the object is always valid.
QByteArray entero(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::Int || valor.typeId() == QMetaType::Short
        || valor.typeId() == QMetaType::LongLong)
        return QByteArray::number(valor.toLongLong());
    QString texto = valor.toString().trimmed();
    if (texto.isEmpty())
        return "0";
    if (!soloDigitos(texto))
        return QJsonDocument::fromVariant(QVariantList{texto}).toJson(QJsonDocument::Compact)
            .mid(1).chopped(1);
    while (texto.size() > 1 && texto.startsWith(u'0'))
        texto.remove(0, 1);
    return texto.toLatin1();
}

// A fixed-width text of digits whose last `decimales` are decimals, as a JSON number.
QByteArray fijo(const QVariant &valor, int decimales)
{
    QString texto = valor.toString().trimmed();
    if (valor.typeId() == QMetaType::Int || valor.typeId() == QMetaType::Short
        || texto.isEmpty())
        return entero(valor);
    const bool negativo = texto.startsWith(u'-');
    if (negativo)
        texto.remove(0, 1);
    if (!soloDigitos(texto))
        return entero(texto);
    texto = texto.rightJustified(decimales + 1, u'0');
    QByteArray parteEntera = entero(texto.left(texto.size() - decimales));
    QString parteDecimal = texto.right(decimales);
    while (parteDecimal.endsWith(u'0'))
        parteDecimal.chop(1);
    QByteArray numero = parteEntera;
    if (!parteDecimal.isEmpty())
        numero += '.' + parteDecimal.toLatin1();
    return negativo && numero != "0" ? '-' + numero : numero;
}

QByteArray texto(const QVariant &valor)
{
    return QJsonDocument::fromVariant(QVariantList{valor.toString()})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1);
}

} // namespace

TaxQr::TaxQr() = default;
TaxQr::~TaxQr() = default;

QString TaxQr::crearArchivo()
{
    m_archivo = std::make_unique<QTemporaryFile>(
        QDir(shell::tempFolder()).filePath(QStringLiteral("qr_XXXXXX.png")));
    if (!m_archivo->open())
        return QString();
    m_archivo->close();
    return m_archivo->fileName();
}

QByteArray TaxQr::contenido(const QVariant &ver, const QVariant &fecha, const QVariant &cuit,
                            const QVariant &ptoVta, const QVariant &tipoCmp,
                            const QVariant &nroCmp, const QVariant &importe,
                            const QVariant &moneda, const QVariant &ctz,
                            const QVariant &tipoDocRec, const QVariant &nroDocRec,
                            const QVariant &tipoCodAut, const QVariant &codAut)
{
    const QList<std::pair<const char *, QByteArray>> pares{
        {"ver", entero(ver)},
        {"fecha", texto(fecha)},
        {"cuit", entero(cuit)},
        {"ptoVta", entero(ptoVta)},
        {"tipoCmp", entero(tipoCmp)},
        {"nroCmp", entero(nroCmp)},
        {"importe", fijo(importe, 2)},
        {"moneda", texto(moneda)},
        {"ctz", fijo(ctz, 6)},
        {"tipoDocRec", entero(tipoDocRec)},
        {"nroDocRec", entero(nroDocRec)},
        {"tipoCodAut", texto(tipoCodAut)},
        {"codAut", entero(codAut)},
    };
    QByteArray json = "{";
    for (const auto &[clave, valor] : pares) {
        if (json.size() > 1)
            json += ',';
        json += '"' + QByteArray(clave) + "\":" + valor;
    }
    return json + '}';
}

QString TaxQr::GenerarImagen(const QVariant &ver, const QVariant &fecha, const QVariant &cuit,
                             const QVariant &ptoVta, const QVariant &tipoCmp,
                             const QVariant &nroCmp, const QVariant &importe,
                             const QVariant &moneda, const QVariant &ctz,
                             const QVariant &tipoDocRec, const QVariant &nroDocRec,
                             const QVariant &tipoCodAut, const QVariant &codAut)
{
    if (!m_archivo)
        return QString();
    const QByteArray json = contenido(ver, fecha, cuit, ptoVta, tipoCmp, nroCmp, importe,
                                      moneda, ctz, tipoDocRec, nroDocRec, tipoCodAut, codAut);
    const QByteArray direccion = direccionBase + json.toBase64();
    const QImage imagen = encode(direccion);
    if (imagen.isNull() || !imagen.save(m_archivo->fileName(), "PNG"))
        return QString();
    return QString::fromLatin1(direccion);
}

} // namespace qr
