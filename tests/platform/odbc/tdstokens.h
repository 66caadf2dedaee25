#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Token streams of a SQL Server answer (TDS 7.4), for the test server that stands in for one.
namespace tds {

enum DoneStatus : quint16 { DoneFinal = 0x00, DoneMore = 0x01, DoneError = 0x02,
                            DoneCount = 0x10, DoneAttention = 0x20 };

struct Column
{
    enum Type { Int, NVarChar, Decimal, Money };
    QString name;
    Type type = Int;
    int precision = 18;
    int scale = 0;
};

QByteArray preloginAnswer();
// ENVCHANGE (database, collation), LOGINACK as SQL Server, DONE.
QByteArray loginAnswer(const QString &database);
// ENVCHANGE: the session's database is now `database`.
QByteArray databaseChange(const QString &database);
QByteArray done(quint16 status, quint64 rowCount = 0);
// The end of a stored procedure's answer: DONEINPROC for its rows, RETURNSTATUS 0, DONEPROC.
QByteArray procedureEnd(quint64 rowCount = 0);
// ERROR (or INFO) token: number, severity class, message.
QByteArray message(qint32 number, quint8 severity, const QString &text, bool info = false);
// COLMETADATA and one ROW per entry (a null QVariant is NULL); no DONE.
QByteArray resultSet(const QList<Column> &columns, const QList<QVariantList> &rows);

} // namespace tds
