#include "controls/grid/silentstep.h"

#include "platform/ui/dialogs.h"

void pasoSilencioso(const std::function<void()> &paso)
{
    try {
        paso();
    } catch (const ui::ProgramEnded &) {
        throw;
    } catch (...) {
    }
}
