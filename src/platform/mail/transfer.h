// `platform/mail/transfer.h` — the libcurl pieces of one SMTP connection:
// - the handle, the envelope's and the headers' lists and the MIME tree, released together;
// - the texts curl reads by pointer, kept alive as long as the handle;
// - the `Dialogue` its callbacks fill, the host and port as written, the attachments.

#pragma once

#include "platform/mail/dialogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <curl/curl.h>

namespace smtp {

// The pieces of one transfer, released together.
struct Transfer
{
    CURL *curl = nullptr;
    curl_slist *recipients = nullptr;
    curl_slist *headers = nullptr;
    curl_mime *mime = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    QList<QByteArray> keep; // texts curl reads by pointer
    Dialogue dialogue;
    QString host; // as the person wrote it, for the words
    int port = 0;
    QStringList attachments;

    Transfer();
    ~Transfer();
    Transfer(const Transfer &) = delete;
    Transfer &operator=(const Transfer &) = delete;
    const char *text(const QString &value);
};

} // namespace smtp
