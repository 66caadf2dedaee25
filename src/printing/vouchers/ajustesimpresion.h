#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Settings of TA_CONFIGURACION read together in one statement, for a run that would otherwise
// read them one by one. A value reads as Cfg gives it with the group "DATOS": the first row of
// the key in any group, Null as empty, and a key without a row as one blank.
class AjustesImpresion
{
public:
    // Reads the keys' values; a failure reaches the caller.
    void lee(const QStringList &claves);
    QString valor(const QString &clave) const;

private:
    QHash<QString, QString> m_valores;   // key trimmed and in capitals
};
