// `platform/ui` — `ui::Dialogs`: every modal question (message box with the Windows style and
// answer codes, default-button bits included, input box, file dialogs, one or several files) and
// the end of the program. `QtDialogs` shows Qt dialogs (`messageboxstyle.h` maps the codes and
// gives the buttons Windows' Spanish captions: "Aceptar", "Sí", "No"…); tests install
// `ScriptedDialogs`, which answers from a queue, records each question and fails the test on one
// nobody expected. A scripted end throws `ui::ProgramEnded` so the code that asked for it
// unwinds; the error idiom lets it pass.

#pragma once

#include <QString>
#include <QStringList>

// Every modal question and the end of the program go through one Dialogs object, so that the
// program shows Qt dialogs and tests answer from a script.
namespace ui {

// Windows message-box style codes, added together: a button set, an icon and a default button.
// One enum, so that the sums are plain arithmetic.
enum Style {
    // button sets
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    // icons
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    // default button (the first without one of these)
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

// Windows message-box answer codes.
enum Answer {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerAbort = 3,
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7,
};

// Thrown by a Dialogs implementation whose terminate() cannot end the process (tests), so the
// code that asked for the end unwinds instead of going on. Error idioms must let it pass.
struct ProgramEnded
{
    int exitCode = 0;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // style = button set + icon + default button (256 the second, 512 the third) (+ the
    // modality bits, which are ignored).
    virtual int messageBox(const QString &text, int style, const QString &title) = 0;
    // Returns the typed text; an empty text when cancelled (as the Windows input box does),
    // with *accepted telling the two apart when the caller cares.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultText, bool *accepted = nullptr) = 0;
    // `filter` in the Windows form ("Texto |*.txt|Todos|*.*"). Both return an empty text when
    // cancelled.
    virtual QString openFileName(const QString &title, const QString &filter,
                                 const QString &folder) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter,
                                 const QString &folder) = 0;
    // Several files chosen at once, in the dialog's order; empty when cancelled. Dialogs that
    // can choose only one give that one.
    virtual QStringList openFileNames(const QString &title, const QString &filter,
                                      const QString &folder);
    // Ends the program at once. Never returns.
    [[noreturn]] virtual void terminate(int exitCode) = 0;
};

// The Dialogs in use; the Qt one unless another was installed.
Dialogs &dialogs();
// Installs another Dialogs (not owned); nullptr restores the Qt one.
void installDialogs(Dialogs *replacement);

// Shorthands for the installed Dialogs.
int msgBox(const QString &text, int style = OkOnly, const QString &title = QString());
[[noreturn]] void terminate(int exitCode = 0);

} // namespace ui
