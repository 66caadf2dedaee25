#include "platform/ui/dialogs.h"

#include "platform/ui/qtdialogs.h"

namespace ui {

namespace {
Dialogs *installed = nullptr;
}

QStringList Dialogs::openFileNames(const QString &title, const QString &filter,
                                   const QString &folder)
{
    const QString one = openFileName(title, filter, folder);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

Dialogs &dialogs()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void installDialogs(Dialogs *replacement)
{
    installed = replacement;
}

int msgBox(const QString &text, int style, const QString &title)
{
    return dialogs().messageBox(text, style, title);
}

void terminate(int exitCode)
{
    dialogs().terminate(exitCode);
    Q_UNREACHABLE(); // the [[noreturn]] of a virtual does not reach the compiler through a call
}

} // namespace ui
