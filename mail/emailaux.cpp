/*
 * Keeps the send form's shared mail state and converts plain text to HTML and semicolon lists to
 * pieces.
 */
#include "mail/emailaux.h"

#include "errors/blanks.h"

qint16 gModoEnvio = 0;
QStringList gCorreosSeleccionados = {QString()};

QString TextoAHtml(QString &Texto)
{
    // Changes the caller's own string; line feeds stay.
    Texto.replace(QChar(13), QStringLiteral("<BR>"));
    return QStringLiteral("<HTML><BODY>") + Texto + QStringLiteral("</BODY></HTML>");
}

QString TextoAHtml(const QString &Texto)
{
    QString copia = Texto;
    return TextoAHtml(copia);
}

QStringList piezasLista(const QString &lista)
{
    QStringList piezas;
    for (const QString &pieza : lista.split(u';')) {
        // Blank pieces are dropped, so "a;; b" yields two.
        if (!trimBlanks(pieza).isEmpty())
            piezas.append(trimBlanks(pieza));
    }
    return piezas;
}
