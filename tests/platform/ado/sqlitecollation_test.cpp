#include "platform/ado/sqlite/functions/sqlitecollation.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace ado;
using namespace Qt::Literals::StringLiterals;

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The byte path of the collation answers as the UTF-16 path does.
void expectSameAnswer(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    const int slow = sign(sqlite::compareCiAs(a, b));
    const int fast = sign(sqlite::compareCiAs(ua.constData(), int(ua.size()), ub.constData(),
                                              int(ub.size())));
    EXPECT_EQ(fast, slow) << qPrintable(u'"' + a + u"\" vs \"" + b + u'"');
}

} // namespace

TEST(CollationFastPath, AnswersAsTheUtf16Path)
{
    const char *pairs[][2] = {
        {"Pérez", "perez"}, {"perez", "Perez"}, {"Núñez", "Nunez"}, {"nuñez", "NUÑEZ"},
        {"ana ", "ANA"},    {"ana  ", "ana\t"}, {"ana", "anab"},    {"ana", "anaé"},
        {"anaé", "anae"},   {"éa", "eb"},       {"eb", "Éa"},       {"Zoë", "zoe "},
        {"", "  "},         {"a", ""},          {"Ωmega", "omega"}, {"ǅ", "ǆ"},
        {"çedilla", "Cedilla"}, {"contacto 10", "Contacto 9"},
    };
    for (const auto &pair : pairs)
        expectSameAnswer(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
    // Every pair of texts of up to two characters from an alphabet of plain, accented and
    // capital letters, blanks, a letter past the Latin table and one outside the BMP.
    const QStringList alphabet = {u"a"_s, u"A"_s, u"á"_s, u"Á"_s, u"n"_s, u"ñ"_s, u"Ñ"_s,
                                  u"o"_s, u" "_s, u"ü"_s, u"ǅ"_s, u"Ж"_s, u"😀"_s, u"_"_s};
    QStringList texts = {QString()};
    for (const QString &x : alphabet) {
        texts << x;
        for (const QString &y : alphabet)
            texts << x + y;
    }
    for (const QString &a : texts) {
        for (const QString &b : texts)
            expectSameAnswer(a, b);
    }
}
