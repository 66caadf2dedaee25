#pragma once

#include <QString>

// One record of Comanderas.cfg (910 bytes of Windows-1252 text, each field left-aligned and
// filled with blanks): a workstation's order printer, its port and its ticket switches. The
// fields hold their values without the filling.
struct RegComandera
{
    static constexpr int Largo = 910;

    QString Clave;             // workstation key: computer name, "|", Windows user
    QString Impresora;         // order printer name
    QString Puerto;            // "COMn", as stored (5 characters, blanks included)
    QString Reservado1;
    QString ImprimeTexto1;     // switches: "S" (either case) is on
    QString Texto1;
    QString ImprimeTexto2;
    QString Texto2;
    QString ImprimeComprobante;
    QString ImprimeCliente;
    QString ImprimePie;
    QString TextoPie;
    QString Reservado2;
    QString Reservado3;
    QString Reservado4;
    QString CantidadAparte;
    QString Reservado5;

    static RegComandera desdeBytes(const QByteArray &bytes);
    // The 910 bytes of the record, as a configuration tool writes it.
    QByteArray aBytes() const;
    static bool activo(const QString &interruptor);
};

// The record chosen by the last BuscaComandera that found one.
extern RegComandera gRegComandera;

// Looks in Comanderas.cfg of the program folder for this workstation's record of the printer
// `Nombre` (blank: any printer); the first match in file order goes to gRegComandera and sets
// `Encontrada`, which is otherwise left as it was. Failures are passed over.
void BuscaComandera(bool &Encontrada, const QString &Nombre);
