#include "platform/ado/exception.h"
#include "products/json/jsonscript.h"
#include "errors/runtimeerror.h"
#include "tests/support/scripteddialogs.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

int errorOf(cJSONScript &script, const QString &text)
{
    try {
        script.Eval(text);
    } catch (const ado::Exception &e) {
        return e.number();
    }
    return 0;
}

// n commands nested inside each other, the innermost returning "x".
QString nested(int n)
{
    QString text = QStringLiteral("\"x\"");
    for (int i = 0; i < n; ++i)
        text = QStringLiteral("[") + text + QStringLiteral("]");
    return text;
}

TEST(JsonScript, producesTextFromCommands)
{
    struct Case
    {
        const char *name;
        QString script;
        QString output;
    };
    const Case cases[] = {
        {"empty array", "[]", ""},
        {"empty object", "{}", ""},
        {"texts and null", R"(["a", "b", null])", "abnull"},
        {"placeholder with a dictionary", R"([{"Hello":{"x":1.5,"y":"z","t":true}}])",
         "<%HELLO(1,5,z,True)%>"},
        {"placeholder with a text, after other members",
         R"([{"a":{"q":1},"Tag":"p1,p2"}])", "<%A(1)%><%TAG(p1,p2)%>"},
        {"numbers and Booleans inside commands", R"([[1.25, true, false, null]])",
         "1.25truefalsenull"},
        {"set, get and replace",
         R"([{"set":{"name":"n","value":"5"}},{"get":{"name":"n"}},)"
         R"({"set":{"name":"n","value":["6","7"]}},{"get":{"name":"n"}}])",
         "567"},
        {"get of an absent variable gives its evaluated default",
         R"([{"get":{"name":"nada","default":["d","e"]}}])", "de"},
        {"a name given as a number is another variable",
         R"([{"set":{"name":5,"value":"v"}},{"get":{"name":"5","default":"none"}}])", "none"},
        {"if compares texts", R"([{"if":{"value1":"10","value2":"9","type":"gt",)"
                              R"("true":"yes","false":"no"}}])",
         "no"},
        {"if eq ignores case", R"([{"if":{"value1":"ABC","value2":"abc","type":"EQ",)"
                               R"("true":"yes","false":"no"}}])",
         "yes"},
        {"if with an unknown type", R"([{"if":{"value1":"a","value2":"a","type":"ne",)"
                                    R"("true":"yes","false":"no"}}])",
         "no"},
        {"switch matches in lower case",
         R"([{"switch":{"case":"ABC","default":"dflt","items":[{"case":"x","return":"1"},)"
         R"({"case":"abc","return":["2","3"]}]}}])",
         "23"},
        {"switch without a match gives the default",
         R"([{"switch":{"case":"q","default":"dflt","items":[{"case":"x","return":"1"}]}}])",
         "dflt"},
        {"return appends its text", R"([{"return":"as is"}])", "as is"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        cJSONScript script;
        EXPECT_EQ(script.Eval(c.script), c.output);
    }
}

TEST(JsonScript, showsAndAsksThroughTheDialogs)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answerText(QStringLiteral("typed"));
    cJSONScript script;
    const QString out = script.Eval(QStringLiteral(
        R"([{"ALERT":{"message":["Hola ","mundo"],"title":"T"}},)"
        R"({"input":{"prompt":"P","title":"Q","default":"D"}}])"));
    EXPECT_EQ(out, u"typed");
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[0].text, u"Hola mundo");
    EXPECT_EQ(dialogs.asked()[0].title, u"T");
    EXPECT_EQ(dialogs.asked()[0].style, ui::OkOnly | ui::Information);
    EXPECT_EQ(dialogs.asked()[1].kind, ScriptedDialogs::InputBox);
    EXPECT_EQ(dialogs.asked()[1].text, u"P");
}

TEST(JsonScript, switchEvaluatesItsDefaultEvenWhenAnItemMatches)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk);
    cJSONScript script;
    EXPECT_EQ(script.Eval(QStringLiteral(
                  R"([{"switch":{"default":{"alert":{"message":"m"}},"case":"a",)"
                  R"("items":[{"case":"A","return":"hit"}]}}])")),
              u"hit");
    EXPECT_EQ(dialogs.asked().size(), 1);
}

TEST(JsonScript, nestingStopsAtFortyOneLevels)
{
    ScriptedDialogs dialogs;
    cJSONScript script;
    // The top-level array is not a command: 41 lists run, the 42nd is refused.
    EXPECT_EQ(script.Eval(u'[' + nested(40) + u']'), u"x");
    EXPECT_EQ(script.Eval(u'[' + nested(41) + u']'), u"ERROR: Nesting level exceeded.");
    // The depth is back to 0 after each evaluation, also after a failure.
    EXPECT_EQ(errorOf(script, QStringLiteral(R"([[[{"a":1}]]])")), runtimeerror::ObjectRequired);
    EXPECT_EQ(script.Eval(u'[' + nested(40) + u']'), u"x");
}

TEST(JsonScript, refusesScriptsThatDoNotParse)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk);
    cJSONScript script;
    EXPECT_EQ(script.Eval(QStringLiteral(R"(["a", "b")")), QString());
    EXPECT_EQ(script.Eval(QStringLiteral("text")), QString());
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[0].title, u"Parser Error");
    EXPECT_EQ(dialogs.asked()[0].style, ui::OkOnly | ui::Exclamation);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(u"Missing ']': "));
    EXPECT_EQ(dialogs.asked()[1].text, u"Invalid JSON");
}

TEST(JsonScript, failuresEndTheWholeEvaluation)
{
    struct Case
    {
        const char *name;
        QString script;
        int error;
    };
    const Case cases[] = {
        {"number at the top level", "[1]", runtimeerror::ObjectRequired},
        {"Boolean at the top level", "[true]", runtimeerror::ObjectRequired},
        {"non-empty top-level object", R"({"a":"b"})", runtimeerror::ObjectRequired},
        {"command value of the wrong kind", R"([{"alert":5}])", runtimeerror::ObjectRequired},
        {"command that reads members given a text", R"([{"get":"n"}])",
         runtimeerror::ObjectNotSet},
        {"switch without items", R"([{"switch":{"case":"a"}}])", runtimeerror::ObjectRequired},
        {"return of an object", R"([{"return":{"a":"b"}}])", runtimeerror::TypeMismatch},
        {"placeholder with an object parameter", R"([{"tag":{"a":{"b":1}}}])",
         runtimeerror::TypeMismatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        cJSONScript script;
        EXPECT_EQ(errorOf(script, c.script), c.error);
    }
}

TEST(JsonScript, variablesOutliveAFailedEvaluation)
{
    ScriptedDialogs dialogs;
    cJSONScript script;
    EXPECT_EQ(errorOf(script, QStringLiteral(R"([{"set":{"name":"k","value":"kept"}}, 1])")),
              runtimeerror::ObjectRequired);
    EXPECT_EQ(script.Eval(QStringLiteral(R"([{"get":{"name":"k"}}])")), u"kept");
}

} // namespace
