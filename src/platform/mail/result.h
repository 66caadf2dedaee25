// `platform/mail/result.h` — how a send or a log-in check ended:
// - a kind, `Ok` or what failed (`failurewords.h` says which kind fits which end);
// - the words the person reads, never holding the password;
// - the recipients reached, the transactions it took and the server's recipient limit.

#pragma once

#include <QString>

namespace smtp {

struct Result
{
    enum Kind {
        Ok,
        NoConnection,
        LoginRefused,
        Refused,     // the server said no: `error` names what it refused and its answer
        TlsFailed,
        Malformed,
        Invalid,     // an address or header text refused before anything was sent
        Stalled,     // the server stopped answering before it had the whole message
        Unconfirmed, // the whole message, its final dot included, went out but was never confirmed
        Dropped,     // the connection broke off before the whole message went out
        Stopped,     // the watcher stopped it: `error` says what went and what did not
        Other
    };
    Kind kind = Other;
    // What went wrong, in the user's words; it never holds the password.
    QString error;
    int recipients = 0; // recipients the message reached
    int batches = 0;    // transactions it took
    int batchLimit = 0; // recipients the server takes at once, when it showed a limit
    bool ok() const { return kind == Ok; }
};

} // namespace smtp
