#include "platform/ado/exception.h"
#include "platform/text/currency.h"
#include "database/db_dll.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(SQLValue, LiteralsByCode)
{
    const QVariant nulo = QVariant::fromValue(nullptr);
    struct Case { QVariant valor; QString tipo; QString literal; };
    const QList<Case> cases = {
        {nulo, QStringLiteral("@"), QStringLiteral("0")},
        {nulo, QStringLiteral("'"), QStringLiteral("NULL")},
        {nulo, QString(), QStringLiteral("NULL")},
        {QVariant(), QStringLiteral("'"), QStringLiteral("''")},
        {QStringLiteral(""), QStringLiteral("'"), QStringLiteral("''")},
        {QStringLiteral(""), QStringLiteral("@"), QStringLiteral("0")},
        {QStringLiteral("12,75"), QStringLiteral("@"), QStringLiteral("12.75")},
        {12.75, QStringLiteral("@"), QStringLiteral("12.75")},
        {3, QStringLiteral("@"), QStringLiteral("3")},
        {-7, QStringLiteral("@"), QStringLiteral("-7")},
        {1234.5, QStringLiteral("@"), QStringLiteral("1234.5")},
        {1.123456, QStringLiteral("@"), QStringLiteral("1.1235")},
        {QVariant::fromValue(text::Currency::fromRaw(125)), QStringLiteral("@"),
         QStringLiteral("0.0125")},
        {QStringLiteral("O'Brien"), QStringLiteral("'"), QStringLiteral("'O''Brien'")},
        {QStringLiteral("'); DROP TABLE T; --"), QStringLiteral("'"),
         QStringLiteral("'''); DROP TABLE T; --'")},
        {QStringLiteral("O'Brien"), QStringLiteral("@"), QStringLiteral("0")},
        {QStringLiteral("O'Brien"), QString(), QStringLiteral("O'Brien")},
        {QStringLiteral("GETDATE()"), QStringLiteral("x"), QStringLiteral("GETDATE()")},
        {QDate(2024, 2, 1), QStringLiteral("'"), QStringLiteral("'01/02/2024'")},
        {12.5, QStringLiteral("'"), QStringLiteral("'12,5'")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DB_Dll::SQLValue(c.valor, c.tipo), c.literal)
            << c.valor.toString().toStdString() << " " << c.tipo.toStdString();
        EXPECT_EQ(DB_Dll::SQLValue2(c.valor, c.tipo), c.literal);
    }
}

TEST(TiposADO, SetsOfTypeNumbers)
{
    EXPECT_EQ(DB_Dll::ADOComilla(7), QStringLiteral("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(202), QStringLiteral("'"));
    for (const int t : {3, 6, 11, 139, 205})
        EXPECT_EQ(DB_Dll::ADOComilla(t), QString()) << t;
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_FALSE(DB_Dll::ADONumeric(139));
    EXPECT_TRUE(DB_Dll::ADONumeric(131));
    EXPECT_TRUE(DB_Dll::adodate(137));
    EXPECT_TRUE(DB_Dll::adodate(64));
    EXPECT_FALSE(DB_Dll::adodate(200));
    EXPECT_TRUE(DB_Dll::ADOText(130));
    EXPECT_FALSE(DB_Dll::ADOText(72));
    EXPECT_TRUE(DB_Dll::ADOCurrency(6));
    EXPECT_TRUE(DB_Dll::ADOBoolean(11));
    EXPECT_FALSE(DB_Dll::ADOBoolean(12));
}

TEST(NombresDeObjetos, SplitAndDecorate)
{
    QString nombre = QStringLiteral("dbo.Clientes");
    EXPECT_EQ(DB_Dll::stSTF(nombre, 0), QStringLiteral("dbo"));
    EXPECT_EQ(DB_Dll::stSTF(nombre, 1), QStringLiteral("Clientes"));
    EXPECT_EQ(nombre, QStringLiteral("dbo.Clientes"));
    for (const qint16 parte : {0, 1}) {
        QString largo = QStringLiteral("base.dbo.Clientes");
        EXPECT_EQ(DB_Dll::stSTF(largo, parte), QStringLiteral("dbo.Clientes"));
        EXPECT_EQ(largo, QStringLiteral("dbo.Clientes"));
    }
    QString sinPunto = QStringLiteral("Clientes");
    EXPECT_EQ(DB_Dll::stSTF(sinPunto, 1), QStringLiteral("Clientes"));

    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("Mi Tabla")), QStringLiteral("[Mi Tabla]"));
    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("[Mi Tabla")), QStringLiteral("[Mi Tabla"));
    EXPECT_EQ(DB_Dll::AddBrackets(QStringLiteral("Tabla")), QStringLiteral("Tabla"));
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("[Tabla]")), QStringLiteral("Tabla"));
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("[Tabla")), QStringLiteral("Tabl"));
    EXPECT_EQ(DB_Dll::StripBrackets(QStringLiteral("Tabla")), QStringLiteral("Tabla"));
    EXPECT_THROW(DB_Dll::StripBrackets(QStringLiteral("[")), ado::Exception);
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("Clientes ->Provider=X")),
              QStringLiteral("Clientes"));
    EXPECT_EQ(DB_Dll::StripConnect(QStringLiteral("Clientes")), QStringLiteral("Clientes"));
    EXPECT_THROW(DB_Dll::StripConnect(QStringLiteral("->X")), ado::Exception);
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("C:\\datos\\base.mdb")),
              QStringLiteral("C:\\datos"));
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("base.mdb")), QString());
    EXPECT_EQ(DB_Dll::StripFileName(QStringLiteral("\\base.mdb")), QString());
    EXPECT_EQ(DB_Dll::StripFileName(QString()), QString());
}
