#include "printing/voucherdata/codigosqr.h"

#include "platform/text/numbertext.h"

namespace {

// Position of the voucher kind in each letter's run of three codes.
int desplazamiento(const QString &tc)
{
    if (tc == u"FC" || tc == u"FCE")
        return 0;
    if (tc == u"ND")
        return 1;
    if (tc == u"NC")
        return 2;
    return -1;
}

// The first code of each letter: ordinary vouchers, then credit invoices.
int baseLetra(const QString &letra, bool esFCE)
{
    struct Base { const char16_t *letra; int comun; int fce; };
    static const Base bases[] = {
        {u"A", 1, 201}, {u"B", 6, 206}, {u"C", 11, 211}, {u"E", 19, 0}, {u"M", 51, 0},
    };
    for (const Base &b : bases) {
        if (letra == b.letra)
            return esFCE ? b.fce : b.comun;
    }
    return 0;
}

} // namespace

qint16 CodigoTipoComprobanteQR(const QString &tc, const QString &letra, bool esFCE,
                               const QString &codCpteAfip)
{
    const double propio = text::leadingNumber(codCpteAfip);
    if (propio >= 1 && propio <= 32767)
        return qint16(propio);

    const int paso = desplazamiento(tc.trimmed().toUpper());
    const bool fce = esFCE || tc.trimmed().compare(u"FCE", Qt::CaseInsensitive) == 0;
    const int base = baseLetra(letra.trimmed().toUpper(), fce);
    if (paso < 0 || base == 0)
        return 0;
    return qint16(base + paso);
}

qint16 CodigoTipoDocumentoQR(const QString &tipoDocumento)
{
    const QString tipo = tipoDocumento.trimmed().toUpper();
    if (tipo == u"CUIT" || tipo == u"80")
        return 80;
    if (tipo == u"CUIL" || tipo == u"86")
        return 86;
    if (tipo == u"DNI" || tipo == u"96")
        return 96;
    return 99;
}
