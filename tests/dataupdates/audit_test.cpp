#include "dataupdates/audit.h"
#include "base/blanks.h"
#include "dataupdates/sqlbuilders.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

class Audit : public DbTest
{
protected:
    Audit() { sesion().usuario = QStringLiteral("D'Angelo"); }
    ~Audit() override { sesion().usuario.clear(); }

    QVariant last(const QString &column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM V_MV_CPTEACCIONES ORDER BY id DESC")
                          .arg(column));
    }
};

TEST_F(Audit, AFailedSignInIsRecordedWithTheUsersNameAsTyped)
{
    QString complemento;
    GrabaAccionCpte(QString(), QString(), complemento, true, false, false,
                    QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    EXPECT_EQ(complemento, QStringLiteral("0"));
    ASSERT_EQ(count(QStringLiteral("V_MV_CPTEACCIONES")), 1);
    EXPECT_EQ(last(QStringLiteral("Usuario")), QVariant("D'Angelo"));
    EXPECT_EQ(last(QStringLiteral("Tipo_accion")), QVariant("A"));
    EXPECT_EQ(last(QStringLiteral("SYSTEMUSER")),
              QVariant("Intento de inicio de sesion fallido"));
    EXPECT_EQ(last(QStringLiteral("IdComplemento")).toInt(), 0);
    EXPECT_EQ(last(QStringLiteral("TC")), QVariant("    "));
    EXPECT_EQ(last(QStringLiteral("Cuenta")), QVariant(""));
    const QDateTime when = last(QStringLiteral("FECHAHORA")).toDateTime();
    EXPECT_LT(qAbs(when.secsTo(QDateTime::currentDateTime())), 120)
        << qPrintable(last(QStringLiteral("FECHAHORA")).toString());
    EXPECT_TRUE(gCamposSQL.isEmpty());
}

TEST_F(Audit, TheFlagsChooseTheActionAndLongTextsAreFitted)
{
    struct Case
    {
        bool alta, modificacion, baja, error;
        const char *expected;
    };
    const Case cases[] = {
        {false, false, false, false, "B"}, {false, false, true, false, "B"},
        {true, true, false, false, "A"},   {false, true, false, false, "M"},
        {true, true, true, true, "ER"},
    };
    for (const Case &c : cases) {
        QString complemento = QStringLiteral("12");
        GrabaAccionCpte(QStringLiteral(" FC "), QStringLiteral("0001-00000012"), complemento,
                        c.alta, c.modificacion, c.baja, QString(300, u'd'),
                        QStringLiteral(" 1234567890123456789 "), c.error);
        EXPECT_EQ(last(QStringLiteral("Tipo_accion")), QVariant(c.expected));
    }
    EXPECT_EQ(last(QStringLiteral("TC")), QVariant("  FC"));
    EXPECT_EQ(last(QStringLiteral("IdComplemento")).toInt(), 12);
    EXPECT_EQ(last(QStringLiteral("SYSTEMUSER")), QVariant(QString(255, u'd')));
    EXPECT_EQ(last(QStringLiteral("Cuenta")), QVariant("123456789012345"));
}

TEST_F(Audit, AMissingTableIsPassedOverSilently)
{
    tdb.exec(QStringLiteral("DROP TABLE V_MV_CPTEACCIONES"));
    ScriptedDialogs dialogs;   // any question fails the test
    QString complemento = QStringLiteral("0");
    GrabaAccionCpte(QString(), QString(), complemento, true, false, false, QString(), QString(),
                    false);
    EXPECT_FALSE(db.gCnn.errors().isEmpty());
}

} // namespace
