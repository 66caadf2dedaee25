#include "platform/mail/transfer.h"

#include <mutex>

namespace smtp {

Transfer::Transfer()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl = curl_easy_init();
}

Transfer::~Transfer()
{
    if (mime)
        curl_mime_free(mime);
    curl_slist_free_all(recipients);
    curl_slist_free_all(headers);
    if (curl)
        curl_easy_cleanup(curl);
}

const char *Transfer::text(const QString &value)
{
    keep.append(value.toUtf8());
    return keep.last().constData();
}

} // namespace smtp
