#include "products/articles/elcodigo.h"
#include "products/articles/elcodigo_seam.h"
#include "products/articles/idarticulo.h"
#include "tests/support/dbdll/dbtest.h"

#include <QStringList>

namespace {

class Codigos : public DbTest
{
protected:
    void marcas(const QStringList &codigos)
    {
        for (const QString &c : codigos)
            tdb.exec(QStringLiteral("INSERT INTO V_TA_TipoArticulo VALUES ('%1', 'M%1')").arg(c));
    }
    void articulos(const QStringList &ids)
    {
        for (const QString &id : ids)
            tdb.exec(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) "
                                    "VALUES ('%1', 'A%1')")
                         .arg(id.rightJustified(25, QLatin1Char(' '))));
    }
    ScriptedDialogs dialogs;
};

// The next code of each series, and where a full series moves on to.
TEST_F(Codigos, NextCodeOfATable)
{
    struct Caso { QStringList existentes; const char *esperado; };
    const Caso casos[] = {
        {{}, "1000"},
        {{"1000", "1999"}, "2000"},
        {{"1005"}, "1006"},
        {{"1999", "2999", "3999", "4999", "5999", "6999", "7999", "8999", "9999"}, "A001"},
        {{"1999", "2999", "3999", "4999", "5999", "6999", "7999", "8999", "9999", "A999"},
         "B001"},
        {{"   1", "  12"}, " 013"},
    };
    for (const Caso &c : casos) {
        tdb.exec(QStringLiteral("DELETE FROM V_TA_TipoArticulo"));
        marcas(c.existentes);
        EXPECT_EQ(elcodigo::ProximoCodigoTabla(QStringLiteral("v_ta_tipoarticulo"),
                                               QStringLiteral("IdTipo")),
                  QLatin1String(c.esperado))
            << c.existentes.join(u',').toStdString();
    }
}

TEST_F(Codigos, RubroFoundOrCreatedWithCleanedDescription)
{
    tdb.exec(QStringLiteral("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES "
                            "('   1', 'UNO'), ('  12', 'BEBIDAS')"));
    QString d = QStringLiteral("BEBIDAS");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), d), QStringLiteral("  12"));
    d = QStringLiteral("Rojo, 'oscuro'");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), d), QStringLiteral(" 013"));
    EXPECT_EQ(d, QStringLiteral("Rojo oscuro"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRIPCION FROM V_TA_Rubros WHERE IDRubro = ' 013'"))
                  .toString(),
              QStringLiteral("Rojo oscuro"));
    d = QStringLiteral("OTRO");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), d), QStringLiteral(" 014"));
    EXPECT_EQ(count(QStringLiteral("V_TA_Rubros")), 4);
}

TEST_F(Codigos, EverySeriesFullStopsWithAMessage)
{
    QStringList todas;
    for (char d = '1'; d <= '9'; ++d)
        todas << QString(QLatin1Char(d)) + QStringLiteral("999");
    for (char l = 'A'; l <= 'Z'; ++l)
        todas << QString(QLatin1Char(l)) + QStringLiteral("999");
    marcas(todas);
    dialogs.answer(ui::AnswerOk);
    bool sinCodigo = false;
    QString d = QStringLiteral("NUEVA");
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_TipoArticulo"), d, &sinCodigo), QString());
    EXPECT_TRUE(sinCodigo);
    EXPECT_TRUE(dialogs.asked().value(0).text.startsWith(QStringLiteral("No quedan codigos")));
    EXPECT_EQ(count(QStringLiteral("V_TA_TipoArticulo")), int(todas.size()));
}

// Another workstation stores the code between our maximum and our insert.
TEST_F(Codigos, CodeTakenMeanwhile)
{
    QString otra;
    elcodigo::setAntesDeInsertar([&](const QString &, const QString &codigo) {
        if (codigo == QLatin1String("1000"))
            tdb.exec(QStringLiteral("INSERT OR IGNORE INTO V_TA_TipoArticulo VALUES ('1000', '%1')")
                         .arg(otra));
    });
    otra = QStringLiteral("MISMA");
    QString d = QStringLiteral("MISMA");
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_TipoArticulo"), d), QStringLiteral("1000"));
    EXPECT_EQ(count(QStringLiteral("V_TA_TipoArticulo")), 1);

    tdb.exec(QStringLiteral("DELETE FROM V_TA_TipoArticulo"));
    otra = QStringLiteral("OTRA");
    d = QStringLiteral("MIA");
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_TipoArticulo"), d), QStringLiteral("1001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IdTipo FROM V_TA_TipoArticulo WHERE Descripcion = "
                                    "'MIA'")).toString(),
              QStringLiteral("1001"));
    elcodigo::setAntesDeInsertar(nullptr);
}

TEST_F(Codigos, FamiliesColoursAndWords)
{
    const QChar s(0xFF);
    QString ruta = QStringLiteral("Bebidas") + s + QStringLiteral(" Gaseosas ") + s
                   + QStringLiteral("Colas");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), ruta), QStringLiteral("010101"));
    EXPECT_EQ(ruta, QStringLiteral("Colas"));
    ruta = QStringLiteral("Bebidas") + s + QStringLiteral("Gaseosas") + s + QStringLiteral("Colas");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), ruta), QStringLiteral("010101"));
    EXPECT_EQ(count(QStringLiteral("V_TA_Familias")), 3);
    ruta = QStringLiteral(" ") + s + QStringLiteral("Sueltos");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), ruta), QStringLiteral("0102"));

    QString color = QStringLiteral("Rojo");
    EXPECT_EQ(ElCodigo(QStringLiteral("Color"), color), QStringLiteral("1").rightJustified(25));
    color = QStringLiteral("Azul");
    EXPECT_EQ(ElCodigo(QStringLiteral("Color"), color), QStringLiteral("2").rightJustified(25));
    color = QStringLiteral("Rojo");
    EXPECT_EQ(ElCodigo(QStringLiteral("color"), color), QStringLiteral("1").rightJustified(25));
    EXPECT_EQ(count(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("Clave LIKE 'COLOR_ART_%'")),
              2);

    const char *palabras[][2] = {{"masculino", "M"}, {"", "F"}, {"Izquierda", "I"}, {"X", "U"}};
    for (const auto &p : palabras) {
        QString v = QLatin1String(p[0]);
        EXPECT_EQ(ElCodigo(QStringLiteral("Sexo"), v), QLatin1String(p[1])) << p[0];
    }
    QString otro = QStringLiteral("x");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_otra"), otro), QString());
}

TEST(IdArticulo, DigitStringsCountWithoutFloatingPoint)
{
    const char *casos[][2] = {{"00123", "00124"}, {"  123", "124"}, {"99", "100"},
                              {"9999999999999999999999999", "10000000000000000000000000"},
                              {"12a", ""}, {"", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(idarticulo::siguiente(QLatin1String(c[0])), QLatin1String(c[1])) << c[0];
}

TEST_F(Codigos, NewArticleIds)
{
    EXPECT_EQ(idarticulo::nuevoIdArticulo(), QStringLiteral("1").rightJustified(25));
    articulos({QStringLiteral("123"), QStringLiteral("45"), QStringLiteral("1e5")});
    EXPECT_EQ(idarticulo::nuevoIdArticulo(), QStringLiteral("124").rightJustified(25));
    tdb.exec(QStringLiteral("DELETE FROM MA_ARTICULOS"));
    articulos({QStringLiteral("00123")});
    EXPECT_EQ(idarticulo::nuevoIdArticulo(), QStringLiteral("00124").rightJustified(25));

    tdb.exec(QStringLiteral("DELETE FROM MA_ARTICULOS"));
    articulos({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("8")});
    QString codigo = QStringLiteral("8");
    idarticulo::ProximoIdArticulo(codigo);
    EXPECT_EQ(codigo, QStringLiteral("7"));

    // Ids with letters that sort above the numbers are passed over.
    tdb.exec(QStringLiteral("DELETE FROM MA_ARTICULOS"));
    articulos({QStringLiteral("41"), QStringLiteral("ABCD"), QStringLiteral("ZZZ9")});
    EXPECT_EQ(idarticulo::nuevoIdArticulo(), QStringLiteral("42").rightJustified(25));
    articulos({QStringLiteral("42"), QStringLiteral("1")});
    EXPECT_EQ(idarticulo::nuevoIdArticulo(), QStringLiteral("43").rightJustified(25));
}

// A blank description, or one that is blank once cleaned, names no code and creates none.
TEST_F(Codigos, AnEmptyDescriptionCreatesNoCode)
{
    for (const char *tabla : {"v_ta_rubros", "V_TA_TipoArticulo", "v_ta_unidad"}) {
        for (const char *descripcion : {"", "   ", "',\""}) {
            QString d = QLatin1String(descripcion);
            EXPECT_EQ(ElCodigo(QLatin1String(tabla), d), QString()) << tabla << descripcion;
        }
    }
    EXPECT_EQ(count(QStringLiteral("V_TA_Rubros")), 0);
    EXPECT_EQ(count(QStringLiteral("V_TA_TipoArticulo")), 0);
    EXPECT_EQ(count(QStringLiteral("V_TA_Unidad")), 0);
}

} // namespace
