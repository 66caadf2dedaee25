#include "printing/voucherdata/textosnota.h"

bool TieneApostrofe(const QString &texto)
{
    return texto.contains(u'\'');
}

QString RestauraAcentosRtf(QString &texto)
{
    texto.replace(QStringLiteral("\\e1"), QStringLiteral("á"), Qt::CaseInsensitive);
    texto.replace(QStringLiteral("\\e9"), QStringLiteral("é"), Qt::CaseInsensitive);
    texto.replace(QStringLiteral("\\ed"), QStringLiteral("í"), Qt::CaseInsensitive);
    texto.replace(QStringLiteral("\\f3"), QStringLiteral("ó"), Qt::CaseInsensitive);
    texto.replace(QStringLiteral("ú"), QStringLiteral("u"), Qt::CaseInsensitive);
    return texto;
}
