#pragma once

#include <QString>

namespace text {

// Reads a Windows INI file the way the Windows profile functions do: sections and keys without
// regard to letter case, blanks around values removed, one pair of surrounding quotes removed,
// the first of duplicate sections or keys winning. Read as Windows-1252.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    bool exists() const;
    // `defaultValue` when the file, the section or the key is missing.
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;

private:
    QString m_path;
};

} // namespace text
