#include "services/vornini.h"

#include "platform/shell/shell.h"
#include "platform/text/findfile.h"
#include "platform/text/inifile.h"

#include <QFileInfo>

QString VornIni::pathOf(const QString &archivo)
{
    QString name = archivo;
    name.replace(u'\\', u'/');
    if (!name.contains(u'/'))
        return text::findFileNoCase(shell::programFolder(), name);
    return text::resolvePathNoCase(name);
}

QString VornIni::LeeIni(const QString &archivo, const QString &seccion, const QString &clave,
                        const QString &defecto) const
{
    return text::IniFile(pathOf(archivo)).value(seccion, clave, defecto);
}
