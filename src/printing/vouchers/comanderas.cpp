#include "printing/vouchers/comanderas.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "platform/shell/shell.h"
#include "platform/text/textfile.h"
#include "printing/voucherdata/clavepuesto.h"

#include <QFile>
#include <QStringEncoder>

RegComandera gRegComandera;

namespace {

struct Campo
{
    QString RegComandera::*miembro;
    int ancho;
};

const Campo Campos[] = {
    {&RegComandera::Clave, 254},          {&RegComandera::Impresora, 150},
    {&RegComandera::Puerto, 5},           {&RegComandera::Reservado1, 2},
    {&RegComandera::ImprimeTexto1, 1},    {&RegComandera::Texto1, 150},
    {&RegComandera::ImprimeTexto2, 1},    {&RegComandera::Texto2, 150},
    {&RegComandera::ImprimeComprobante, 1}, {&RegComandera::ImprimeCliente, 1},
    {&RegComandera::ImprimePie, 1},       {&RegComandera::TextoPie, 150},
    {&RegComandera::Reservado2, 1},       {&RegComandera::Reservado3, 20},
    {&RegComandera::Reservado4, 20},      {&RegComandera::CantidadAparte, 1},
    {&RegComandera::Reservado5, 2},
};

} // namespace

RegComandera RegComandera::desdeBytes(const QByteArray &bytes)
{
    RegComandera r;
    int desde = 0;
    for (const Campo &c : Campos) {
        const QString valor = text::fromWindows1252(bytes.mid(desde, c.ancho));
        // The Puerto field keeps its blanks: the port message shows it as stored.
        r.*c.miembro = c.miembro == &RegComandera::Puerto ? valor : trimBlanksRight(valor);
        desde += c.ancho;
    }
    return r;
}

QByteArray RegComandera::aBytes() const
{
    QStringEncoder encoder("windows-1252");
    QByteArray bytes;
    for (const Campo &c : Campos) {
        QByteArray valor = QByteArray(encoder.encode(this->*c.miembro)).left(c.ancho);
        bytes += valor + QByteArray(c.ancho - valor.size(), ' ');
    }
    return bytes;
}

bool RegComandera::activo(const QString &interruptor)
{
    return interruptor.startsWith(u'S', Qt::CaseInsensitive);
}

void BuscaComandera(bool &Encontrada, const QString &Nombre)
{
    QString clave;
    try {
        clave = trimBlanks(ClavePuesto());
    } catch (...) {
    }
    QFile archivo(shell::programFile(QStringLiteral("Comanderas.cfg")));
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    const qint64 registros = archivo.size() / RegComandera::Largo;
    for (qint64 n = 0; n < registros; ++n) {
        const QByteArray bytes = archivo.read(RegComandera::Largo);
        if (bytes.size() < RegComandera::Largo)
            break;
        gRegComandera = RegComandera::desdeBytes(bytes);
        if (gRegComandera.Clave.compare(clave, Qt::CaseInsensitive) != 0)
            continue;
        if (gRegComandera.Impresora.isEmpty())
            continue;
        if (Nombre.isEmpty() || gRegComandera.Impresora.compare(Nombre, Qt::CaseInsensitive) == 0) {
            Encontrada = true;
            break;
        }
    }
}
