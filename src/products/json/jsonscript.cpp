#include "products/json/jsonscript.h"

#include "platform/ui/dialogs.h"
#include "products/json/jsonlist.h"
#include "products/json/jsonreader.h"
#include "products/json/jsontext.h"
#include "errors/runtimeerror.h"

namespace {

QString variableKey(const JsonValue &name)
{
    const QString text = jsonTextForm(name);
    switch (name.kind()) {
    case JsonValue::Kind::Text:
        return u't' + text;
    case JsonValue::Kind::Number:
        return u'n' + text;
    case JsonValue::Kind::Boolean:
        return u'b' + text;
    default:
        return QStringLiteral("e");
    }
}

const JsonValue &needParameters(const JsonValue &parameters)
{
    if (!parameters.isObject())
        runtimeerror::raise(runtimeerror::ObjectNotSet);
    return parameters;
}

struct DepthGuard
{
    explicit DepthGuard(int &depth) : depth(depth) { ++depth; }
    ~DepthGuard() { --depth; }
    int &depth;
};

} // namespace

QString cJSONScript::Eval(const QString &sJSON)
{
    const JsonValue script = JsonDecodifica(sJSON);
    if (!JsonUltimosErrores().isEmpty() || script.isEmpty()) {
        ui::msgBox(JsonUltimosErrores(), ui::OkOnly | ui::Exclamation,
                   QStringLiteral("Parser Error"));
        return QString();
    }
    QString output;
    if (const JsonDictionary *d = script.dictionary()) {
        // Its members are looked up under the numbers 1 .. count, which it does not hold.
        if (d->count() > 0)
            runtimeerror::raise(runtimeerror::ObjectRequired);
        return output;
    }
    const JsonList &elements = *script.list();
    for (int i = 1; i <= elements.count(); ++i) {
        const JsonValue &element = elements.item(i);
        switch (element.kind()) {
        case JsonValue::Kind::Null:
            output += QStringLiteral("null");
            break;
        case JsonValue::Kind::Text:
            output += element.text();
            break;
        case JsonValue::Kind::Dictionary:
        case JsonValue::Kind::List:
            output += ExecCommand(element);
            break;
        default:
            runtimeerror::raise(runtimeerror::ObjectRequired);
        }
    }
    return output;
}

QString cJSONScript::ExecCommand(const JsonValue &value)
{
    if (m_depth >= MaxDepth)
        return QStringLiteral("ERROR: Nesting level exceeded.");
    DepthGuard guard(m_depth);
    switch (value.kind()) {
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Text:
        return value.text();
    case JsonValue::Kind::Boolean:
        return value.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Dictionary:
        return runCommands(*value.dictionary());
    case JsonValue::Kind::List: {
        QString output;
        const JsonList &items = *value.list();
        for (int i = 1; i <= items.count(); ++i)
            output += ExecCommand(items.item(i));
        return output;
    }
    case JsonValue::Kind::Empty:
        return QString();
    case JsonValue::Kind::Number:
        break;
    }
    // A decimal comma always comes out as a point.
    return jsonTextForm(value).replace(u',', u'.');
}

QString cJSONScript::evalMember(const JsonValue &parameters, const QString &name)
{
    return ExecCommand(needParameters(parameters).member(name));
}

QString cJSONScript::runCommands(const JsonDictionary &commands)
{
    QString output;
    const QStringList keys = commands.keys();
    for (const QString &key : keys) {
        const JsonValue member = commands.value(key);
        QString parametersText;
        JsonValue parameters;
        if (member.isText())
            parametersText = member.text();
        else if (member.isObject())
            parameters = member;
        else
            runtimeerror::raise(runtimeerror::ObjectRequired);

        const QString command = key.toLower();
        if (command == u"alert") {
            const QString message = evalMember(parameters, QStringLiteral("message"));
            const QString title = evalMember(parameters, QStringLiteral("title"));
            ui::msgBox(message, ui::OkOnly | ui::Information, title);
        } else if (command == u"input") {
            const QString prompt = evalMember(parameters, QStringLiteral("prompt"));
            const QString title = evalMember(parameters, QStringLiteral("title"));
            const QString defaultText = evalMember(parameters, QStringLiteral("default"));
            output += ui::dialogs().inputBox(prompt, title, defaultText);
        } else if (command == u"switch") {
            output += runSwitch(parameters);
        } else if (command == u"set") {
            runSet(parameters);
        } else if (command == u"get") {
            output += runGet(parameters);
        } else if (command == u"if") {
            output += runIf(parameters);
        } else if (command == u"return") {
            if (parameters.isObject())
                runtimeerror::raise(runtimeerror::TypeMismatch);
            output += parametersText;
        } else {
            if (const JsonDictionary *d = parameters.dictionary()) {
                QStringList texts;
                for (int i = 0; i < d->count(); ++i)
                    texts.append(jsonTextForm(d->valueAt(i)));
                parametersText = texts.join(u',');
            }
            output += QStringLiteral("<%") + key.toUpper() + u'(' + parametersText
                      + QStringLiteral(")%>");
        }
    }
    return output;
}

QString cJSONScript::runSwitch(const JsonValue &parameters)
{
    const QString defaultText = evalMember(parameters, QStringLiteral("default"));
    const QString wanted = evalMember(parameters, QStringLiteral("case")).toLower();
    const JsonValue items = parameters.member(QStringLiteral("items"));
    if (const JsonDictionary *d = items.dictionary()) {
        // Read by number, a dictionary holds no items.
        if (d->count() > 0)
            runtimeerror::raise(runtimeerror::ObjectRequired);
        return defaultText;
    }
    const JsonList *list = items.list();
    if (!list)
        runtimeerror::raise(runtimeerror::ObjectRequired);
    for (int i = 1; i <= list->count(); ++i) {
        const JsonValue &item = list->item(i);
        if (!item.isDictionary())
            runtimeerror::raise(runtimeerror::ObjectRequired);
        if (jsonTextForm(item.member(QStringLiteral("case"))).toLower() == wanted)
            return evalMember(item, QStringLiteral("return"));
    }
    return defaultText;
}

QString cJSONScript::runIf(const JsonValue &parameters)
{
    const QString value1 = evalMember(parameters, QStringLiteral("value1"));
    const QString value2 = evalMember(parameters, QStringLiteral("value2"));
    const QString type = jsonTextForm(parameters.member(QStringLiteral("type"))).toLower();
    bool holds = false;
    if (type == u"eq")
        holds = value1.compare(value2, Qt::CaseInsensitive) == 0;
    else if (type == u"gt")
        holds = value1 > value2;
    else if (type == u"lt")
        holds = value1 < value2;
    else if (type == u"gte")
        holds = value1 >= value2;
    else if (type == u"lte")
        holds = value1 <= value2;
    return evalMember(parameters, holds ? QStringLiteral("true") : QStringLiteral("false"));
}

void cJSONScript::runSet(const JsonValue &parameters)
{
    const JsonValue name = needParameters(parameters).member(QStringLiteral("name"));
    const QString value = evalMember(parameters, QStringLiteral("value"));
    m_variables.set(variableKey(name), JsonValue(value));
}

QString cJSONScript::runGet(const JsonValue &parameters)
{
    const QString name = jsonTextForm(needParameters(parameters).member(QStringLiteral("name")));
    QString result = ExecCommand(m_variables.value(u't' + name));
    if (result.isEmpty())
        result = evalMember(parameters, QStringLiteral("default"));
    return result;
}
