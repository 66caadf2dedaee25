#pragma once

#include <QStringList>

#include <string>
#include <vector>

// GoogleTest prints std::string with its control characters escaped: CR and LF stay visible
// in a failure message.
inline std::vector<std::string> utf8(const QStringList &texts)
{
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const QString &text : texts)
        out.push_back(text.toStdString());
    return out;
}
