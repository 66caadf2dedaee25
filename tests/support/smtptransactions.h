#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QList>
#include <QStringList>
#include <QVariant>

// The recipients of each transaction the test SMTP server (tests/mail/smtpserver.py) took a
// message in, from the log it keeps in its output folder.
inline QList<QStringList> smtpTransactions(const QString &folder)
{
    QList<QStringList> lists;
    QFile log(QDir(folder).filePath(QStringLiteral("transactions.log")));
    if (!log.open(QIODevice::ReadOnly))
        return lists;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (!line.isEmpty())
            lists << QJsonDocument::fromJson(line).toVariant().toStringList();
    }
    return lists;
}
