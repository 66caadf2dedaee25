#include "printing/voucherdata/serieslotes.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"

qint16 Cuenta_Series_Y_Lotes(const QString &texto, QStringList &lista)
{
    lista = QStringList{QString()};
    QString t = texto.trimmed();
    if (t.startsWith(u'|'))
        t.remove(0, 1);
    qint16 cuenta = 0;
    while (!t.trimmed().isEmpty()) {
        const int p = t.indexOf(u'|');
        lista.last() = (p < 0 ? t : t.left(p)).trimmed();
        lista.append(QString());
        ++cuenta;
        if (p < 0)
            break;
        t = t.mid(p + 1);
    }
    return cuenta;
}

QString Cuenta_Series_Lotes(QString &lotes, const QString &series)
{
    lotes.remove(QChar(0xFF));
    QStringList listaSeries;
    QStringList listaLotes;
    Cuenta_Series_Y_Lotes(series, listaSeries);
    Cuenta_Series_Y_Lotes(lotes, listaLotes);
    if (series.isEmpty() && !lotes.isEmpty()) {
        while (listaSeries.size() < listaLotes.size())
            listaSeries.append(QString());
    }
    const VornUtil &util = gUtil();
    QString resultado;
    for (int i = 0; i < listaLotes.size() && i < listaSeries.size(); ++i) {
        if (util.TextoAImporte(listaSeries[i]) > text::Currency())
            resultado += listaLotes[i] + u' ';
    }
    return resultado;
}
