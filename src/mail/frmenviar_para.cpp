#include "mail/frmenviar.h"

#include "mail/emailaux.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>

namespace {

// The first addresses of a list, for a notice that must stay short.
QString algunas(const QStringList &direcciones)
{
    const int muestra = 5;
    QString texto = direcciones.mid(0, muestra).join(QStringLiteral(", "));
    if (direcciones.size() > muestra)
        texto += QStringLiteral(" y %1 más").arg(direcciones.size() - muestra);
    return texto;
}

// Whether `despues` is `antes` with one character put in: what typing does.
bool unaLetraMas(const QString &antes, const QString &despues)
{
    if (despues.size() != antes.size() + 1)
        return false;
    qsizetype i = 0;
    while (i < antes.size() && antes.at(i) == despues.at(i))
        ++i;
    return QStringView(despues).mid(i + 1) == QStringView(antes).mid(i);
}

} // namespace

// Whatever put the text there (typing, pasting, dropping, an opener): a character typed past
// the end is refused as the box always did; a longer list keeps the whole addresses that fit,
// so that no address is cut into another one.
void FrmEnviar::recortaPara()
{
    auto *para = qobject_cast<QLineEdit *>(txtfields.value(1));
    if (!para)
        return;
    const QString texto = para->text();
    if (texto.size() <= LargoPara) {
        m_paraAnterior = texto;
        if (texto.isEmpty())
            m_paraFuera.clear();
        return;
    }
    if (unaLetraMas(m_paraAnterior, texto)) {
        para->setText(m_paraAnterior);
        return;
    }
    const qsizetype corte = texto.left(LargoPara + 1).lastIndexOf(u';');
    const QStringList fuera = piezasLista(texto.mid(corte + 1));
    // setText comes back here: an emptied box would forget what was left out
    para->setText(corte < 0 ? QString() : texto.left(corte));
    m_paraFuera = fuera;
    AgregaEstado(QStringLiteral("La casilla Para admite %1 caracteres: quedaron afuera %2 "
                                "direcciones (%3)")
                     .arg(LargoPara)
                     .arg(m_paraFuera.size())
                     .arg(algunas(m_paraFuera)));
}

bool FrmEnviar::aceptaParaRecortado()
{
    if (m_paraFuera.isEmpty())
        return true;
    const QString aviso =
        QStringLiteral("La lista de destinatarios no entra en la casilla Para (admite %1 "
                       "caracteres): quedaron afuera %2 direcciones: %3.")
            .arg(LargoPara)
            .arg(m_paraFuera.size())
            .arg(algunas(m_paraFuera));
    if (pSilencioso) {
        RegistrarEnvio(true, aviso + QStringLiteral(" No se envió el correo."), QString(), false);
        return false;
    }
    const QStringList quedan = piezasLista(texto(1));
    const int respuesta = ui::msgBox(
        aviso
            + QStringLiteral("\r\n\r\n¿Envía el correo solo a las %1 direcciones que quedaron "
                             "en Para?")
                  .arg(quedan.size()),
        ui::YesNo + ui::Exclamation + ui::DefaultButton2, QStringLiteral("Aviso al operador"));
    if (respuesta != ui::AnswerYes)
        return false;
    m_paraFuera.clear();
    return true;
}
