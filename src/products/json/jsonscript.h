#pragma once

#include "products/json/jsondictionary.h"
#include "products/json/jsonvalue.h"

#include <QString>

// Runs small scripts written in JSON and returns the text they produce. A script is an array of
// texts, copied to the output, and command objects: alert, input, switch, set, get, if, return,
// and any other name as a "<%NAME(parameters)%>" placeholder for a host to fill in. Command
// values are evaluated themselves, so commands nest (41 levels).
// Failures inside commands are thrown as run-time errors and end the whole evaluation: 424 for
// a value where an object is needed, 91 for a member read from a command given only a text, 13
// for an object where a text is needed. Variables live as long as the interpreter.
class cJSONScript
{
public:
    static constexpr int MaxDepth = 41;

    // "" after showing the "Parser Error" box when the script does not parse cleanly.
    QString Eval(const QString &sJSON);
    QString ExecCommand(const JsonValue &value);

private:
    QString runCommands(const JsonDictionary &commands);
    QString evalMember(const JsonValue &parameters, const QString &name);
    QString runSwitch(const JsonValue &parameters);
    QString runIf(const JsonValue &parameters);
    void runSet(const JsonValue &parameters);
    QString runGet(const JsonValue &parameters);

    // Variable names keep their kind: a name given as a number is another key than its text.
    JsonDictionary m_variables;
    int m_depth = 0;
};
