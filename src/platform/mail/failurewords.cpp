/*
 * Turns the end of an SMTP transfer into a Result: a kind for the program and a Spanish sentence
 * for the person. outcome combines curl's code with what the Dialogue recorded, since the same
 * code can mean a refusal, a lost connection or a message that may have arrived. The helpers above
 * it write the sentence for each family of failures. Two of them query the curl handle, so outcome
 * must run before that handle is cleaned up. For a message sent in batches, afterBatches then adds
 * how far the earlier ones got.
 */
#include "platform/mail/failurewords.h"

#include <QFileInfo>

#include <cerrno>

namespace smtp {

namespace {

// The address inside the command's angle brackets.
QString commandAddress(const QByteArray &command)
{
    // In "MAIL FROM:<a@b> SIZE=2500" the brackets are at 10 and 14, so three characters from 11
    // are taken: "a@b". A missing bracket gives an empty string.
    const qsizetype open = command.indexOf('<');
    const qsizetype close = command.indexOf('>', open);
    return open < 0 || close < 0 ? QString()
                                 : QString::fromUtf8(command.mid(open + 1, close - open - 1));
}

// Curl's own words are English: the person reads the code instead, which names the fault.
QString curlCode(CURLcode code)
{
    return QStringLiteral("código %1 de curl").arg(int(code));
}

// The server's refusal in words: what it refused and what it answered.
QString refusal(const Dialogue &d, CURLcode code)
{
    const QString reply = QString::fromUtf8(d.refusedReply);
    const QByteArray &command = d.refusedCommand;
    // Reached when curl reports a denied login and no refusal was recorded; the other callers in
    // outcome come here only with a reply.
    if (reply.isEmpty())
        return QStringLiteral("El servidor de correo cortó el diálogo (%1). El mensaje no se "
                              "envió.")
            .arg(curlCode(code));
    // Tested before the size case, so a 552 given to a recipient is reported as that recipient's
    // refusal.
    if (command.startsWith("RCPT TO:"))
        return QStringLiteral("El servidor rechazó el destinatario %1: %2")
            .arg(commandAddress(command), reply);
    // 552 is the server's answer to a message over its size, announced (SIZE=) or sent.
    if (reply.startsWith(QStringLiteral("552"))
        && (command.contains(" SIZE=") || command.startsWith("DATA"))) {
        // The size announced in the command wins over this total when there is one. " SIZE=" is
        // six characters long, so "SIZE=2500 SMTPUTF8" yields 2500 once cut at the space.
        qint64 size = d.uploadTotal;
        const qsizetype sizeAt = command.indexOf(" SIZE=");
        if (sizeAt >= 0)
            size = command.mid(sizeAt + 6).split(' ').value(0).toLongLong();
        // Rounded up to whole KB: 2500 bytes show as 3, and a single byte as 1 rather than 0.
        return QStringLiteral("El mensaje (%1 KB) es más grande de lo que acepta el servidor "
                              "de correo: %2")
            .arg((size + 1023) / 1024)
            .arg(reply);
    }
    // Comes after the size case because that refusal can also answer MAIL FROM; what is left
    // concerns the sender.
    if (command.startsWith("MAIL FROM:"))
        return QStringLiteral("El servidor rechazó el remitente %1: %2")
            .arg(commandAddress(command), reply);
    if (command.startsWith("DATA"))
        return QStringLiteral("El servidor rechazó el mensaje: %1").arg(reply);
    // No command had been sent when the refusal came, so it was the server's greeting.
    if (command.isEmpty())
        return QStringLiteral("El servidor de correo no atiende: al conectarse respondió «%1». "
                              "El mensaje no se envió.")
            .arg(reply);
    // Compared whole, unlike the prefixes above: login lines are not kept, as they carry the
    // password.
    if (command == "AUTH")
        return QStringLiteral("El servidor de correo no aceptó el usuario y la contraseña: %1")
            .arg(reply);
    // Only the verb is shown: "EHLO name" becomes "EHLO".
    return QStringLiteral("El servidor de correo rechazó el pedido %1: %2. El mensaje no se "
                          "envió.")
        .arg(QString::fromUtf8(command.split(' ').value(0)), reply);
}

// Why the server's certificate was not trusted, from the verification's own result.
QString certificateReason(long verifyResult)
{
    // Each text completes the sentence in tlsWords that begins "El certificado del servidor de
    // correo", so it must start with its verb and carry no final stop.
    switch (verifyResult) {
    case 2:  // unable to get issuer certificate
    case 20: // unable to get local issuer certificate
    case 21: // unable to verify the first certificate
        return QStringLiteral("no lo emitió una autoridad de confianza");
    case 18: // self-signed certificate
    case 19: // self-signed certificate in the chain
        return QStringLiteral("está firmado por el mismo servidor y no es de confianza");
    case 9:
        return QStringLiteral("todavía no es válido");
    case 10:
        return QStringLiteral("está vencido");
    case 23:
        return QStringLiteral("fue revocado");
    case 0:  // the chain is sound: it is the name that does not match
    case 62:
        return QStringLiteral("no corresponde al nombre del servidor");
    // Also takes the -1 that tlsWords starts from, when curl supplies no result.
    default:
        return QStringLiteral("no es válido (verificación %1)").arg(verifyResult);
    }
}

// Picks the words for the codes that outcome groups as TlsFailed. Those without a case of their
// own, such as CURLE_SSL_CONNECT_ERROR, get the general text with host, port and code.
QString tlsWords(CURLcode code, const Transfer &t)
{
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo no ofrece conexión segura (STARTTLS) y la "
                              "cuenta la exige. El mensaje no se envió.");
    case CURLE_PEER_FAILED_VERIFICATION: {
        // Starts at -1 because 0 has a meaning of its own in certificateReason: a sound chain with
        // the wrong name.
        long verifyResult = -1;
        curl_easy_getinfo(t.curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        return QStringLiteral("El certificado del servidor de correo %1. No se envió nada por "
                              "una conexión que no se pudo verificar.")
            .arg(certificateReason(verifyResult));
    }
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("No se puede leer el archivo de certificados de confianza de la "
                              "instalación (%1).")
            .arg(curlCode(code));
    // The advice is about the port because a TLS handshake with a port that speaks plain text
    // fails in this way.
    default:
        return QStringLiteral("No se pudo establecer una conexión segura con el servidor de "
                              "correo %1 en el puerto %2 (%3). Verifique que el puerto sea el "
                              "de la conexión segura que usa la cuenta.")
            .arg(t.host)
            .arg(t.port)
            .arg(curlCode(code));
    }
}

// States flatly that nothing was sent, so outcome first rules out a recorded refusal and the case
// where the message may have arrived.
QString droppedWords(const Dialogue &d)
{
    if (!d.dataAccepted)
        return QStringLiteral("Se cortó la conexión con el servidor de correo antes de enviar "
                              "el mensaje. El mensaje no se envió.");
    // What went out is rounded down and the total up, so a partial send does not read as a whole
    // one: 2047 of 2049 bytes show as 1 of 3 KB.
    return QStringLiteral("Se cortó la conexión con el servidor de correo mientras se enviaba "
                          "el mensaje (se habían enviado %1 de %2 KB). El mensaje no se envió.")
        .arg(d.acknowledged() / 1024)
        .arg((d.uploadTotal + 1023) / 1024);
}

// The server could not be reached: its name, or its port, or the way to it.
QString connectionWords(CURLcode code, const Transfer &t)
{
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        return QStringLiteral("No se encuentra el servidor de correo «%1». Verifique que el "
                              "nombre del servidor esté bien escrito en la cuenta y que haya "
                              "conexión a internet.")
            .arg(t.host);
    // The system's error tells apart failures that curl reports under one code. If it stays 0, the
    // general text at the end is used.
    long osError = 0;
    curl_easy_getinfo(t.curl, CURLINFO_OS_ERRNO, &osError);
    if (osError == ECONNREFUSED)
        return QStringLiteral("El servidor de correo %1 no acepta conexiones en el puerto %2. "
                              "Verifique el servidor y el puerto de la cuenta (los habituales "
                              "son 587, 465 y 25).")
            .arg(t.host)
            .arg(t.port);
    if (osError == ENETUNREACH || osError == EHOSTUNREACH)
        return QStringLiteral("No hay camino hasta el servidor de correo %1 (puerto %2). "
                              "Verifique la conexión a internet.")
            .arg(t.host)
            .arg(t.port);
    return QStringLiteral("No se pudo conectar con el servidor de correo %1 en el puerto %2. "
                          "Verifique el servidor, el puerto y la conexión a internet.")
        .arg(t.host)
        .arg(t.port);
}

// The first attachment that can no longer be read (deleted or moved while the send ran).
QString unreadableAttachment(const Transfer &t)
{
    // Looks at the files as they are now, after the failure, because curl's code does not say
    // which one it was reading. Only the name is returned, without its folder.
    for (const QString &path : t.attachments) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            return file.fileName();
    }
    return QString();
}

// The order matters: a message that went out whole also has dataAccepted set, so testing that
// first would claim it was not sent. Before the server's 354 no part of the body has left, hence
// the last text.
QString stoppedWords(const Dialogue &d)
{
    if (d.wholeMessageSent())
        return QStringLiteral("Se detuvo el envío cuando el mensaje ya había salido completo "
                              "hacia el servidor de correo, que todavía no había confirmado "
                              "haberlo aceptado: puede que llegue igual.");
    if (d.dataAccepted)
        return QStringLiteral("Se detuvo el envío: el mensaje no se envió (habían salido %1 de "
                              "%2 KB).")
            .arg(d.acknowledged() / 1024)
            .arg((d.uploadTotal + 1023) / 1024);
    return QStringLiteral("Se detuvo el envío antes de mandar el mensaje: no se envió.");
}

} // namespace

// The checks run from the most certain cause to the least: success, a stop, a stall, an unreadable
// attachment, and only then curl's code. Moving one changes what the person is told, above all
// whether the message may have arrived.
Result outcome(CURLcode code, const Transfer &t)
{
    Result result;
    if (code == CURLE_OK) {
        result.kind = Result::Ok;
        return result;
    }
    const Dialogue &d = t.dialogue;
    // A stop and a stall both end the transfer with this code, and only the flags tell them apart.
    // The stop is looked at first, so it wins if both are set. With neither set, the code goes on
    // to the checks below.
    if (code == CURLE_ABORTED_BY_CALLBACK && d.stopped) {
        result.kind = Result::Stopped;
        result.error = stoppedWords(d);
        return result;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK && d.stalled) {
        // The server may hold the message: sending it again could deliver it twice. Our side
        // knows only that the bytes left; whether the server read them it never said.
        if (d.wholeMessageSent()) {
            // Requires that nothing is left in the socket: with 2048 of 2048 bytes handed over but
            // 512 unacknowledged, the result is Stalled. The initial -1, meaning not measured,
            // leads there too.
            result.kind = Result::Unconfirmed;
            result.error = QStringLiteral(
                "El mensaje salió completo hacia el servidor de correo, pero el servidor no "
                "confirmó haberlo aceptado (dejó de responder). Puede que el mensaje llegue "
                "igual: verifique antes de enviarlo otra vez.");
            return result;
        }
        result.kind = Result::Stalled;
        result.error = QStringLiteral("El servidor de correo dejó de responder (%1 segundos sin "
                                      "respuesta). El mensaje no se envió.")
                           .arg(d.stallMs / 1000);
        return result;
    }
    // Curl opens an attachment only when its turn comes.
    const QString unreadable = unreadableAttachment(t);
    // Applies only between the server's 354 and its final answer, the time in which curl reads
    // attachments. An unreadable file at another moment is not taken as the cause. Within that
    // span it outranks the code, which would give vaguer words.
    if (!unreadable.isEmpty() && d.dataAccepted && !d.finalReply) {
        result.kind = Result::Other;
        result.error = QStringLiteral("No se pudo leer el adjunto %1 durante el envío (se "
                                      "borró, se movió o dejó de poder leerse). El mensaje no "
                                      "se envió.")
                           .arg(unreadable);
        return result;
    }
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        result.kind = Result::NoConnection;
        result.error = connectionWords(code, t);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // Only the connection has a time bound; a slow server is not a missing connection.
        result.kind = Result::Stalled;
        // Whole seconds, the rest cut off: 15500 ms show as 15.
        result.error = QStringLiteral("El servidor de correo %1 no completó la conexión en %2 "
                                      "segundos (puerto %3). El mensaje no se envió.")
                           .arg(t.host)
                           .arg(d.connectMs / 1000)
                           .arg(t.port);
        break;
    case CURLE_LOGIN_DENIED:
        result.kind = Result::LoginRefused;
        result.error = refusal(d, code);
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
        // A recorded refusal comes first: a server may answer no and then close, and its answer
        // explains more than the broken connection.
        if (!d.refusedReply.isEmpty()) {
            result.kind = Result::Refused;
            result.error = refusal(d, code);
        } else if (code != CURLE_SEND_ERROR && d.bodyHandedOver()) {
            // Curl reads the last answer only once the dot is out: whether the server read it
            // before it closed cannot be known here.
            result.kind = Result::Unconfirmed;
            // Handing over the body is enough here, while a stall also needs an empty socket.
            // CURLE_SEND_ERROR is left out because it means a write failed, so it counts as
            // Dropped even when all the bytes had been handed to curl.
            result.error = QStringLiteral(
                "El mensaje salió completo hacia el servidor de correo, pero el servidor cortó "
                "la conexión sin confirmar haberlo aceptado. Puede que el mensaje llegue igual: "
                "verifique antes de enviarlo otra vez.");
        } else {
            result.kind = Result::Dropped;
            result.error = droppedWords(d);
        }
        break;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        // One kind for the whole group; tlsWords tells the codes apart in the text.
        result.kind = Result::TlsFailed;
        result.error = tlsWords(code, t);
        break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        result.kind = Result::Malformed;
        result.error = QStringLiteral("La dirección del servidor de correo «%1» no es válida. "
                                      "Verifique el servidor de la cuenta.")
                           .arg(t.host);
        break;
    default:
        // Keeps curl's number in the text, the only clue to a code without words of its own.
        result.kind = Result::Other;
        result.error = QStringLiteral("No se pudo enviar el correo por una falla en la conexión "
                                      "con el servidor %1 (%2). El mensaje no se envió.")
                           .arg(t.host, curlCode(code));
    }
    return result;
}

// Builds a failure from a kind and a finished text, with no curl code or Dialogue to interpret.
Result failed(Result::Kind kind, const QString &error)
{
    Result result;
    result.kind = kind;
    result.error = error;
    return result;
}

// Completes the result of the batch that failed. With 50 reached, 50 in doubt and 120 in all, the
// text adds the first 50 of 120, the next 50 that may have it and the other 20 that do not. The
// three groups must follow the order of sending, since the words say first, next and others.
Result afterBatches(Result result, int reached, int inDoubt, int all)
{
    // With no earlier batch delivered the text stays as it was, since the failure's own words
    // cover everything.
    if (reached > 0) {
        result.error += QStringLiteral(" El mensaje ya había llegado a los primeros %1 de los %2 "
                                       "destinatarios")
                            .arg(reached)
                            .arg(all);
        if (inDoubt > 0)
            result.error += QStringLiteral("; a los %1 siguientes puede que haya llegado (el "
                                           "servidor no lo confirmó)")
                                .arg(inDoubt);
        // Both branches supply the closing stop, which the pieces before leave out. With 50
        // reached, 70 in doubt and 120 in all, nobody is left and only the stop is added.
        const int others = all - reached - inDoubt;
        result.error += others > 0
            ? QStringLiteral("; a los otros %1 no se envió.").arg(others)
            : QStringLiteral(".");
    }
    // Set even when it is 0, and counts only confirmed recipients, not those in doubt.
    result.recipients = reached;
    return result;
}

} // namespace smtp
