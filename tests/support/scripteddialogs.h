#pragma once

#include "platform/ui/dialogs.h"

#include <QList>
#include <QString>

// Answers the program's questions from a queue and records every question. A question with no
// queued answer of its kind, an unexpected end, or answers left unused fail the test.
// Installs itself while it lives.
class ScriptedDialogs : public ui::Dialogs
{
public:
    enum Kind { MessageBox, InputBox, OpenFile, SaveFile, OpenFiles };

    struct Question
    {
        Kind kind = MessageBox;
        QString text;
        QString title;
        int style = 0;
        int buttons() const { return style & 0x0F; }
        int icon() const { return style & 0x70; }
        int defaultButton() const { return style & 0x300; }
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue answers, consumed in order.
    ScriptedDialogs &answer(int code);
    ScriptedDialogs &answerText(const QString &text, bool accepted = true);
    ScriptedDialogs &answerOpenFile(const QString &path);
    // Several files chosen at once; none is a cancel.
    ScriptedDialogs &answerOpenFiles(const QStringList &paths);
    ScriptedDialogs &answerSaveFile(const QString &path);
    // The next terminate() is expected: it is recorded and unwinds with ui::ProgramEnded.
    ScriptedDialogs &expectTerminate();

    const QList<Question> &asked() const { return m_asked; }
    bool terminated() const { return m_terminated; }
    int exitCode() const { return m_exitCode; }
    int pendingAnswers() const { return int(m_queue.size()); }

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

private:
    struct Scripted
    {
        Kind kind;
        int code = 0;
        QString text;
        bool accepted = true;
        QStringList paths;
    };

    bool take(Kind kind, const Question &question, Scripted *out);

    QList<Scripted> m_queue;
    QList<Question> m_asked;
    int m_expectedEnds = 0;
    bool m_terminated = false;
    int m_exitCode = 0;
};
