#include "tests/platform/ado/sqlanswers.h"

#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/plans/speedplans.h"
#include "tests/support/db/refusals.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace ado;

namespace sqlanswers {

namespace {

// A number as SQL Server writes it, trailing zeros of the fraction aside.
QString plain(QString text)
{
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

} // namespace

void expectAnswers(Connection &c, std::initializer_list<Answer> answers)
{
    for (const Answer &a : answers) {
        const QString sql = QString::fromUtf8(a.sql);
        Recordset rs;
        try {
            rs = c.execute(sql);
        } catch (const Exception &e) {
            ADD_FAILURE() << a.sql << ": " << qPrintable(e.error().description);
            continue;
        }
        EXPECT_EQ(plain(rs.field(0).value().toString()).toStdString(),
                  plain(QString::fromUtf8(a.value)).toStdString())
            << a.sql;
        EXPECT_EQ(rs.field(0).type(), a.type) << a.sql;
        if (a.precision > 0) {
            EXPECT_EQ(rs.field(0).precision(), a.precision) << a.sql;
            EXPECT_EQ(rs.field(0).numericScale(), a.scale) << a.sql;
        }
    }
}

void expectRefusals(Connection &c, std::initializer_list<Refusal> refusals)
{
    for (const Refusal &r : refusals)
        EXPECT_EQ(refusals::nativeErrorOf(c, QString::fromUtf8(r.sql)), r.native) << r.sql;
}

QString rowsOf(Connection &c, const QString &sql)
{
    QStringList rows;
    Recordset rs = c.execute(sql);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.field(i).value();
            if (v.isNull())
                values << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::QDateTime)
                values << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            else if (v.typeId() == QMetaType::QString)
                values << v.toString();
            else
                values << plain(v.toString());
        }
        rows << values.join(u'|');
    }
    return rows.join(u';');
}

void expectRows(Connection &c, std::initializer_list<Rows> rows)
{
    for (const Rows &r : rows) {
        try {
            EXPECT_EQ(rowsOf(c, QString::fromUtf8(r.sql)).toStdString(), r.rows) << r.sql;
        } catch (const Exception &e) {
            ADD_FAILURE() << r.sql << ": " << qPrintable(e.error().description);
        }
    }
}

void withPlansOnAndOff(const std::function<void()> &checks)
{
    const bool was = sqlite::SpeedPlans::enabled();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "plans on" : "plans off");
        sqlite::SpeedPlans::setEnabled(on);
        checks();
    }
    sqlite::SpeedPlans::setEnabled(was);
}

} // namespace sqlanswers
