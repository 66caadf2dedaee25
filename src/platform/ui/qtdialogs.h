#pragma once

#include "platform/ui/dialogs.h"

namespace ui {

// Shows real Qt dialogs.
class QtDialogs : public Dialogs
{
public:
    int messageBox(const QString &text, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     bool *accepted) override;
    QString openFileName(const QString &title, const QString &filter,
                         const QString &folder) override;
    QString saveFileName(const QString &title, const QString &filter,
                         const QString &folder) override;
    QStringList openFileNames(const QString &title, const QString &filter,
                              const QString &folder) override;
    [[noreturn]] void terminate(int exitCode) override;
};

// Windows filter "Texto |*.txt|Todos|*.*" to Qt's "Texto (*.txt);;Todos (*.*)".
QString qtFileFilter(const QString &windowsFilter);

} // namespace ui
