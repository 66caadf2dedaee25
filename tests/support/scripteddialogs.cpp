#include "tests/support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {
const char *kindName(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::MessageBox:
        return "message box";
    case ScriptedDialogs::InputBox:
        return "input box";
    case ScriptedDialogs::OpenFile:
        return "open-file dialog";
    case ScriptedDialogs::SaveFile:
        return "save-file dialog";
    case ScriptedDialogs::OpenFiles:
        return "open-files dialog";
    }
    return "?";
}
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    ui::installDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ui::installDialogs(nullptr);
    if (!m_queue.isEmpty())
        ADD_FAILURE() << m_queue.size() << " scripted answer(s) were never asked for; first: "
                      << kindName(m_queue.first().kind);
    if (m_expectedEnds > 0)
        ADD_FAILURE() << "the program was expected to end and did not";
}

ScriptedDialogs &ScriptedDialogs::answer(int code)
{
    m_queue.append({MessageBox, code, {}, true, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerText(const QString &text, bool accepted)
{
    m_queue.append({InputBox, 0, text, accepted, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerOpenFile(const QString &path)
{
    m_queue.append({OpenFile, 0, path, true, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerOpenFiles(const QStringList &paths)
{
    m_queue.append({OpenFiles, 0, {}, true, paths});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::answerSaveFile(const QString &path)
{
    m_queue.append({SaveFile, 0, path, true, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectTerminate()
{
    ++m_expectedEnds;
    return *this;
}

bool ScriptedDialogs::take(Kind kind, const Question &question, Scripted *out)
{
    m_asked.append(question);
    if (m_queue.isEmpty() || m_queue.first().kind != kind) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": title \""
                      << question.title.toStdString() << "\", text \""
                      << question.text.toStdString() << "\"";
        return false;
    }
    *out = m_queue.takeFirst();
    return true;
}

int ScriptedDialogs::messageBox(const QString &text, int style, const QString &title)
{
    Scripted scripted;
    if (!take(MessageBox, {MessageBox, text, title, style}, &scripted))
        return ui::AnswerCancel;
    return scripted.code;
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText, bool *accepted)
{
    Scripted scripted;
    const bool ok = take(InputBox, {InputBox, prompt, title, 0}, &scripted) && scripted.accepted;
    if (accepted)
        *accepted = ok;
    return ok ? scripted.text : QString();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &filter,
                                      const QString &folder)
{
    Scripted scripted;
    return take(OpenFile, {OpenFile, filter, title, 0}, &scripted) ? scripted.text : QString();
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &filter,
                                      const QString &folder)
{
    Scripted scripted;
    return take(SaveFile, {SaveFile, filter, title, 0}, &scripted) ? scripted.text : QString();
}

QStringList ScriptedDialogs::openFileNames(const QString &title, const QString &filter,
                                          const QString &)
{
    Scripted scripted;
    return take(OpenFiles, {OpenFiles, filter, title, 0}, &scripted) ? scripted.paths
                                                                    : QStringList();
}

void ScriptedDialogs::terminate(int exitCode)
{
    if (m_expectedEnds == 0)
        ADD_FAILURE() << "the program ended unexpectedly (exit code " << exitCode << ")";
    else
        --m_expectedEnds;
    m_terminated = true;
    m_exitCode = exitCode;
    throw ui::ProgramEnded{exitCode};
}
