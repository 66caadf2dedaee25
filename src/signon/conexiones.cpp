#include "signon/conexiones.h"

#include "platform/shell/shell.h"
#include "platform/text/findfile.h"
#include "platform/text/textfile.h"
#include "base/blanks.h"
#include "settings/globals.h"
#include "errors/runtimeerror.h"
#include "base/vornutil.h"

#include <QFile>
#include <QFileInfo>

QString rutaBases()
{
    return shell::programDataFile(QStringLiteral("BASES.TXT"));
}

QList<RegistroBases> leeRegistrosBases()
{
    const QString path = rutaBases();
    if (!QFileInfo::exists(path))
        return {};
    bool read = false;
    const QStringList lines = text::readLines(path, &read);
    if (!read)
        runtimeerror::raise(runtimeerror::PathFileAccess, QStringLiteral("BASES.TXT"));
    QList<RegistroBases> records;
    for (const QString &line : lines) {
        if (trimBlanks(line).isEmpty())
            continue;
        const QStringList f = line.split(u',');
        records.append({trimBlanks(f.value(0)), trimBlanks(f.value(1)), trimBlanks(f.value(2)),
                        trimBlanks(f.value(3)), trimBlanks(f.value(4))});
    }
    return records;
}

QString nombreConexion(const QString &servidor, const QString &dbName)
{
    QString server = trimBlanks(servidor).toUpper();
    const qsizetype colon = server.indexOf(u':');
    if (colon >= 0)
        server = server.left(colon);
    return server + QStringLiteral(" / ") + trimBlanks(dbName).toUpper();
}

bool valorValidoBases(const QString &valor)
{
    for (const QChar c : valor) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return false;
    }
    return true;
}

void AgregaConexionBases(const QString &Nombre, const QString &DbName, const QString &Usuario,
                         const QString &Password, const QString &Servidor)
{
    const QString path = shell::writableProgramDataFile(QStringLiteral("BASES.TXT"));
    const QStringList fields = {trimBlanks(Nombre), trimBlanks(DbName), trimBlanks(Usuario),
                                trimBlanks(gUtil().CodificaTexto(Password)),
                                trimBlanks(Servidor)};
    for (const QString &field : fields) {
        if (!valorValidoBases(field))
            runtimeerror::raise(runtimeerror::InvalidArgument,
                                QStringLiteral("BASES.TXT, ") + field);
    }
    bool existe = false;
    const QString actual = text::readText(path, &existe);
    const qsizetype fin = actual.lastIndexOf(QStringLiteral("\r\n"));
    const QString ultima = fin < 0 ? actual : actual.mid(fin + 2);
    QString record = trimBlanks(ultima).isEmpty() ? QString() : QStringLiteral("\r");
    record += fields.join(u',') + QStringLiteral("\r\n");

    QFile file(path);
    const QByteArray bytes = text::toWindows1252(record);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()
        || !file.flush())
        runtimeerror::raise(runtimeerror::PathFileAccess);
}
