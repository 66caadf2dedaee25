// `platform/mail/failurewords.h` — a transfer's end told in the person's words:
// - a kind (`Result::Kind`) and Spanish words that name what failed: server and port, the host,
//   the attachment, what the server refused and its answer, the certificate's fault;
// - never curl's English (its code instead) nor the password;
// - a message whole but unconfirmed is `Unconfirmed`, never a dropped connection;
// - a failure after some batches says how many recipients were already reached.

#pragma once

#include "platform/mail/result.h"
#include "platform/mail/transfer.h"

#include <curl/curl.h>

namespace smtp {

// How the transfer ended, from curl's code and what the dialogue saw.
Result outcome(CURLcode code, const Transfer &t);
Result failed(Result::Kind kind, const QString &error);
// What a failure did not undo: the recipients earlier batches reached, and those of the failed
// batch that may have it all the same (it went whole, unconfirmed).
Result afterBatches(Result result, int reached, int inDoubt, int all);

} // namespace smtp
