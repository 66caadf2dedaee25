#include "signon/installation.h"

#include "base/blanks.h"
#include "settings/globals.h"
#include "settings/vornini.h"
#include "base/vornutil.h"

#include <QStringList>

namespace installation {

namespace {

const QString FileName = QStringLiteral("Instalacion.ini");

QString value(const char *section, const char *key)
{
    return trimBlanks(gIni().LeeIni(FileName, QString::fromLatin1(section),
                                    QString::fromLatin1(key)));
}

// A list value: names separated by "|".
QStringList names(const char *section, const char *key)
{
    QStringList list;
    for (const QString &part : value(section, key).split(u'|', Qt::SkipEmptyParts)) {
        const QString name = trimBlanks(part);
        if (!name.isEmpty())
            list.append(name);
    }
    return list;
}

} // namespace

QString databaseLoginPassword()
{
    return gUtil().DecodificaTexto(value("BaseDeDatos", "ClaveLogin"));
}

QString statisticsLogin()
{
    return value("BaseDeDatos", "UsuarioEstadisticas");
}

QString statisticsPassword()
{
    return gUtil().DecodificaTexto(value("BaseDeDatos", "ClaveEstadisticas"));
}

QString encodedDefaultSignInPassword()
{
    return value("BaseDeDatos", "ClaveInicio");
}

QString personnelProgram()
{
    return value("Personal", "Programa");
}

QString personnelSystem()
{
    return value("Personal", "Sistema");
}

// "Alias" holds pairs "program:process" separated by "|"; the first match wins.
QString processAlias(const QString &program)
{
    for (const QString &pair : names("ControlAcceso", "Alias")) {
        const qsizetype colon = pair.indexOf(u':');
        if (colon > 0 && trimBlanks(pair.left(colon)).compare(trimBlanks(program),
                                                               Qt::CaseInsensitive) == 0)
            return trimBlanks(pair.mid(colon + 1));
    }
    return QString();
}

bool hasNoTask(const QString &program)
{
    return names("ControlAcceso", "SinTarea").contains(trimBlanks(program), Qt::CaseInsensitive);
}

bool isBackupProgram(const QString &program)
{
    return names("ControlAcceso", "Respaldo").contains(trimBlanks(program), Qt::CaseInsensitive);
}

} // namespace installation
