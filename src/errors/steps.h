#pragma once

#include "platform/ado/types.h"

#include <QString>

#include <functional>
#include <optional>

// The error idiom of a procedure that traps its own failures. Each step runs inside run(); a
// failure goes to the handler (ManejaError by default) with the procedure's name, and the
// answer decides: Retry (4) runs the step again, Ignore (5) goes on with the next step, any
// other answer (or one the procedure does not honour) makes the procedure leave: later steps
// are skipped and left() turns true. No exception leaves run(), except ui::ProgramEnded.
//
//     Steps steps(QStringLiteral("GrabaDfg"));          // honours Retry
//     steps.run([&] { ... });
//     steps.run([&] { ... });
//     if (steps.left()) { close what was opened; return failure; }
class Steps
{
public:
    enum Honour { Retry = 1, Ignore = 2, RetryIgnore = Retry | Ignore };
    using Handler = std::function<int(const ado::Error &)>;

    explicit Steps(std::optional<QString> rutina = std::nullopt, int honoured = Retry,
                   int buttons = 18);
    // Another handler in place of ManejaError (e.g. a DB_Dll's TratamientoErrores).
    Steps(Handler handler, int honoured);

    // Runs the step unless the procedure has left. True when it succeeded.
    bool run(const std::function<void()> &step);

    bool left() const { return m_left; }
    // The answer of the last failure (0 when none failed).
    int lastAnswer() const { return m_lastAnswer; }
    // Whether any step failed (also when the failure was ignored).
    bool anyFailed() const { return m_anyFailed; }

private:
    Handler m_handler;
    int m_honoured = Retry;
    bool m_left = false;
    bool m_anyFailed = false;
    int m_lastAnswer = 0;
};
