#pragma once

#include "platform/ui/dialogs.h"

#include <QString>

// For a step nobody watches: while it lives, no modal question is shown. Each message box is
// answered the way that lets the step go on without risking anything (Ignore where offered,
// else OK when it is the only button, else Cancel or No), written to the log as one line with
// its text and that answer, and counted; input and file boxes come back cancelled. The end of
// the program still goes to the dialogs it stands in for, which are back when it ends.
class SinPreguntas : public ui::Dialogs
{
public:
    SinPreguntas(const QString &rutaLog, const QString &rutina);
    ~SinPreguntas() override;
    SinPreguntas(const SinPreguntas &) = delete;
    SinPreguntas &operator=(const SinPreguntas &) = delete;

    // The questions answered so far.
    int preguntas() const { return m_preguntas; }

    int messageBox(const QString &text, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     bool *accepted) override;
    QString openFileName(const QString &title, const QString &filter,
                         const QString &folder) override;
    QString saveFileName(const QString &title, const QString &filter,
                         const QString &folder) override;
    [[noreturn]] void terminate(int exitCode) override;

private:
    void anota(const QString &texto, int respuesta);

    ui::Dialogs &m_anteriores;
    QString m_rutaLog;
    QString m_rutina;
    int m_preguntas = 0;
};
