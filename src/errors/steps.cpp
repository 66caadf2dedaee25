#include "errors/steps.h"

#include "platform/ui/dialogs.h"
#include "errors/errorhandler.h"

Steps::Steps(std::optional<QString> rutina, int honoured, int buttons)
    : m_handler([rutina = std::move(rutina), buttons](const ado::Error &error) {
        return ManejaError(error, buttons, rutina);
    })
    , m_honoured(honoured)
{}

Steps::Steps(Handler handler, int honoured)
    : m_handler(std::move(handler))
    , m_honoured(honoured)
{}

bool Steps::run(const std::function<void()> &step)
{
    while (!m_left) {
        try {
            step();
            return true;
        } catch (const ui::ProgramEnded &) {
            throw;
        } catch (...) {
            m_anyFailed = true;
            const ado::Error error = currentError();
            int answer = 0;
            try {
                answer = m_handler(error);
            } catch (const ui::ProgramEnded &) {
                throw;
            } catch (...) {
                answer = 0;
            }
            m_lastAnswer = answer;
            if (answer == ui::AnswerRetry && (m_honoured & Retry))
                continue;
            if (answer == ui::AnswerIgnore && (m_honoured & Ignore))
                return false;
            m_left = true;
        }
    }
    return false;
}
