/*
 * Rearranges the send form for the chosen channel and, for WhatsApp, composes the message text.
 * Attachments are uploaded first under a waiting panel, each upload leaving its address in
 * LinkDocumento. The text is then built from the body, stripped of its anchor markup, followed by
 * field 2 and the collected links, and placed in the WhatsApp box.
 */
#include "mail/frmenviar.h"

#include "errors/blanks.h"
#include "platform/ui/twips.h"

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString Salto = QStringLiteral("\r\n");

} // namespace

// Switches the form between its e-mail and WhatsApp layouts; WhatsApp publishes the
// attachments first so that the message can carry their links.
void FrmEnviar::optMetodoEnvio_Click(int Index)
{
    if (Index != 1) {
        setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
        resize(width(), twips::toPixels(10635));
        frameWhatsapp->hide();
        Frame5->show();
        Frame3->show();
        Frame4->show();
        return;
    }
    LinkDocumento.clear();
    frameWhatsapp->show();
    Frame5->hide();
    Frame3->hide();
    Frame4->hide();
    resize(width(), twips::toPixels(10635));
    setWindowTitle(QStringLiteral("Formulario Envio de Whatsapp"));
    frmEspera->show();
    frmEspera->raise();

    // A list already in archAdjunto wins over the text box.
    if (archAdjunto.isEmpty())
        archAdjunto = txtAttach->text();
    if (!trimBlanks(archAdjunto).isEmpty()) {
        const QStringList partes = archAdjunto.split(u';');
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        bool mantiene = false;
        if (partes.size() == 1) {
            QString nombre;
            QString extension = QStringLiteral("PDF");
            // With TC set the name is TC plus IdComprobante and the extension stays PDF; otherwise
            // the date names it, and a path without ".pdf" goes up as HTML.
            if (!TC.isEmpty()) {
                nombre = TC + IdComprobante;
            } else {
                nombre = hoy;
                if (!trimBlanks(archAdjunto).contains(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                    extension = QStringLiteral("HTML");
            }
            uploadAdjuntoWeb(archAdjunto, nombre, extension, mantiene, false, false);
        } else {
            QString links;
            for (int i = 0; i < partes.size(); ++i) {
                // Cleared before each upload so that a link from the previous piece is not
                // collected twice.
                LinkDocumento.clear();
                QString nombre = hoy + u'_' + QString::number(i);
                QString extension = QStringLiteral("PDF");
                mantiene = false;
                uploadAdjuntoWeb(partes[i], nombre, extension, mantiene, false, false);
                // Style sheets are uploaded but not listed. Each link goes in front, so the last
                // attachment comes first.
                if (!LinkDocumento.contains(QStringLiteral(".css"), Qt::CaseInsensitive))
                    links = LinkDocumento + Salto + links;
            }
            LinkDocumento = Salto + links + Salto;
        }
    }
    frmEspera->hide();

    QString t;
    const QString mensaje = texto(3);
    if (!trimBlanks(mensaje).isEmpty())
        t = mensaje + Salto;
    // This phrase discards the entire body, not just the phrase.
    if (t.contains(QStringLiteral("SALDO CONSOLIDADO DE CAJA "), Qt::CaseInsensitive))
        t.clear();
    // Longer marks come before the shorter ones they contain: removing "'>" first would leave the
    // stray quote of "'> '" behind.
    for (const char *marca : {"<a href='", "'> '", "'>", "' </a>.", "' </a>.", "</a>."})
        t.remove(QString::fromLatin1(marca), Qt::CaseInsensitive);
    t.replace(QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI"),
              Salto + QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI"),
              Qt::CaseInsensitive);
    if (!trimBlanks(t).isEmpty())
        t += QStringLiteral(" ") + Salto;
    t += Salto + trimBlanks(texto(2));
    if (!LinkDocumento.isEmpty())
        t += Salto + Salto + QStringLiteral("Link del documento : ") + trimBlanks(LinkDocumento);
    t += Salto;
    txtMensajeWhatsapp->setPlainText(t);
}
