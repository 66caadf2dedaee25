#include "settings/vornini.h"

#include "platform/shell/shell.h"
#include "platform/text/inifile.h"

QString VornIni::LeeIni(const QString &archivo, const QString &seccion, const QString &clave,
                        const QString &defecto) const
{
    return text::IniFile(shell::programFile(archivo)).value(seccion, clave, defecto);
}
