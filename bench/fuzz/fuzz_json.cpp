// Feeds arbitrary text to the JSON reader and to the script interpreter. Both must return
// (a tree, an error text, an output or a run-time error) without a crash, a leak or a hang.
#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"
#include "products/json/jsonreader.h"
#include "products/json/jsonscript.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Answers every question at once, as a user who presses OK.
class SilentDialogs : public ui::Dialogs
{
public:
    int messageBox(const QString &, int, const QString &) override { return ui::AnswerOk; }
    QString inputBox(const QString &, const QString &, const QString &defaultText,
                     bool *accepted) override
    {
        if (accepted)
            *accepted = true;
        return defaultText;
    }
    QString openFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString saveFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    [[noreturn]] void terminate(int) override { std::abort(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentDialogs dialogs;
    ui::installDialogs(&dialogs);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const JsonValue tree = JsonDecodifica(text);
    (void)JsonUltimosErrores();
    (void)tree;

    cJSONScript script;
    try {
        (void)script.Eval(text);
        (void)script.Eval(text); // variables from the first run are still there
    } catch (const ado::Exception &) {
    }
    return 0;
}
