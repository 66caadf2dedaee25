// `platform/mail/dialogue.h` — what one SMTP transfer saw, filled by curl's callbacks in
// `smtp.cpp` and read by the failure words:
// - the last command and the first refusal with its answer (never a login line);
// - whether the body was accepted, handed over whole and confirmed;
// - the bytes handed over and those still waiting in our socket;
// - whether the send stalled or was stopped.

#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <curl/curl.h>

namespace smtp {

struct Watch;

// What the server and we said last, and when anything last moved. Login lines are never kept:
// they carry the password.
struct Dialogue
{
    QElapsedTimer lastProgress;
    qint64 stallMs = 0;
    qint64 connectMs = 0;
    curl_socket_t socket = CURL_SOCKET_BAD;
    QByteArray lastCommand;
    QByteArray refusedCommand; // the first command the server said no to, and its answer
    QByteArray refusedReply;
    bool greeted = false;      // the server said anything at all
    bool smtpUtf8 = false;     // the last EHLO's answer offered SMTPUTF8
    bool dataAccepted = false; // 354 came: the body follows
    bool finalReply = false;   // the server answered after the body
    bool stalled = false;
    bool stopped = false;
    int acceptedRecipients = 0; // RCPT TO commands answered 250 or 251
    Watch *watch = nullptr;
    qint64 bytesBefore = 0; // the earlier batches' bytes
    int batchesLeft = 1;    // this one included
    curl_off_t uploaded = 0;
    curl_off_t uploadTotal = 0;
    // Bytes written into our socket that the server's side has not yet acknowledged.
    int unacknowledged = -1;

    bool bodyHandedOver() const
    {
        return dataAccepted && !finalReply && uploadTotal > 0 && uploaded >= uploadTotal;
    }
    // Every byte, the final dot included, reached the server's side: curl hands the dot over
    // right after the body, and nothing was left waiting in our socket.
    bool wholeMessageSent() const { return bodyHandedOver() && unacknowledged == 0; }
    // The bytes the server's side took: what curl handed over less what still waits in our
    // socket (a loopback socket holds megabytes).
    qint64 acknowledged() const { return qMax<qint64>(0, uploaded - qMax(0, unacknowledged)); }
};

} // namespace smtp
