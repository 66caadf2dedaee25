#include "errors/passover.h"

#include "platform/ui/dialogs.h"

Steps passingOver()
{
    return Steps([](const ado::Error &) { return int(ui::AnswerIgnore); }, Steps::Ignore);
}
