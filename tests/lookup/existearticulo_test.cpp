/*
 * Checks ExisteArticulo, which takes what a user typed or scanned, finds the article and hands
 * back its code, description, unit, quantity and batch. The typed text may carry a quantity or
 * batch prefix, and may be an article code, one of several barcodes or a supplier's code. Llamada
 * holds the arguments of one call, so each test sets some fields, calls the object and looks at
 * what changed. The tests also switch globals and the lists in programasFamilia(), and must put
 * them back because these outlive a test.
 */
#include "tests/lookup/lookuptest.h"

#include "lookup/existearticulo.h"
#include "lookup/programasfamilia.h"

#include <QCoreApplication>

namespace {

// Article codes and barcodes are stored right-justified in 25 characters: "471" becomes 22 blanks
// and 471.
QString id25(const char *codigo)
{
    return QString::fromLatin1(codigo).rightJustified(25, u' ');
}

// As an SQLite literal's content.
QString sql25(const char *codigo)
{
    // Padding comes before the quotes are doubled. The other way round the doubled quote would
    // count towards the 25, and the stored code would be one character short.
    return id25(codigo).replace(u'\'', QStringLiteral("''"));
}

class ArticuloTest : public DbTest
{
protected:
    // 471 and 472 share the barcode 7790001000012, as main barcode of one and second barcode of
    // the other. The price row for X.9 points to an article that does not exist. The second arg()
    // call fills %10 to %12, the lowest markers left after the first nine.
    ArticuloTest()
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOBARRA, CODIGOBARRADUN, "
            "CODIGOBARRA2, CODIGOBARRA3, IDUNIDAD, UD_TTE, UMCB2, UMCB3, CodigoArtProveedor, "
            "CuentaProveedor, idTipo) VALUES "
            "('%1', 'Yerba', '%2', '%3', NULL, NULL, 'UN', 'CJ', NULL, NULL, '%4', 'P1', '   1'),"
            "('%5', 'Mate', NULL, NULL, '%2', '%6', 'KG', NULL, 'BL', NULL, 'AB.7', 'P1', '   2'),"
            "('%7', 'Azucar O''Hara', NULL, NULL, NULL, NULL, 'UN', NULL, NULL, NULL, NULL, NULL,"
            " NULL),"
            "('%8', 'Bombilla', '%9', NULL, NULL, NULL, 'UN', NULL, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, IDUNIDAD)"
            " VALUES ('   5', 'C', '%5', '%10', 'PQ'), ('   5', 'C', '%11', '%12', 'PQ');")
                     .arg(id25("471"), id25("7790001000012"), id25("17790001000019"),
                          id25("PROV-9"), id25("472"), id25("7790002000011"), sql25("O'1"),
                          id25("0123456789012"), id25("123456789012"))
                     .arg(id25("LP-1"), id25("X.9"), id25("LP-2")));
    }

    // The arguments of one call. "sin tocar" and -1 are start values that no lookup here gives, so
    // a test can tell an output that was left alone from one that was set to empty.
    struct Llamada
    {
        explicit Llamada(const QString &c, const QString &cu = QString(),
                         const QString &l = QString())
            : codigo(c)
            , cuenta(cu)
            , lista(l)
        {
        }

        QString codigo;
        QString cuenta;
        QString lista;
        bool soloLectura = true;
        bool talCual = false;
        QString descripcion = QStringLiteral("sin tocar");
        QString unidad = QStringLiteral("sin tocar");
        double cantidad = -1;
        text::Currency importe;
        QString lote = QStringLiteral("sin tocar");
        QString tipo;
        int aviso = 0;
        ado::Recordset rs;

        bool operator()()
        {
            // The call writes straight into these fields, so after it codigo holds the code that
            // was found and no longer the one typed.
            return ExisteArticulo(codigo, &rs, soloLectura, talCual, descripcion, cuenta, unidad,
                                  lista, cantidad, importe, lote, tipo, aviso);
        }
    };
};

} // namespace

TEST_F(ArticuloTest, QuantityPrefixAndBarcodes)
{
    // The text before the star is the quantity and the rest is looked up as a barcode, which gives
    // the padded article code.
    Llamada tres{QStringLiteral("3*7790001000012")};
    EXPECT_TRUE(tres());
    EXPECT_EQ(tres.cantidad, 3.0);
    EXPECT_EQ(tres.codigo, id25("471"));
    EXPECT_EQ(tres.descripcion, QStringLiteral("Yerba"));
    EXPECT_EQ(tres.unidad, QStringLiteral("UN"));

    // Case barcode: its own unit in the added column; the base unit stays in UnidadBase.
    Llamada caja{QStringLiteral("17790001000019")};
    EXPECT_TRUE(caja());
    EXPECT_EQ(caja.rs.field(caja.rs.fieldCount() - 1).toString(), QStringLiteral("CJ"));
    EXPECT_EQ(caja.unidad, QStringLiteral("UN"));

    // Alternative barcode 3 with no unit of its own gives the base unit.
    Llamada alternativo{QStringLiteral("7790002000011")};
    EXPECT_TRUE(alternativo());
    EXPECT_EQ(alternativo.codigo, id25("472"));
    EXPECT_EQ(alternativo.rs.field(alternativo.rs.fieldCount() - 1).toString(),
              QStringLiteral("KG"));
    EXPECT_EQ(alternativo.unidad, QStringLiteral("KG"));

    // A main barcode that is another article's alternative barcode 2: the first article wins.
    Llamada ambos{QStringLiteral("7790001000012")};
    EXPECT_TRUE(ambos());
    EXPECT_EQ(ambos.codigo, id25("471"));

    // A blank code ends before any query: the recordset stays closed and the outputs keep their
    // start values.
    Llamada nada{QStringLiteral("   ")};
    EXPECT_FALSE(nada());
    EXPECT_EQ(nada.unidad, QStringLiteral("sin tocar"));
    EXPECT_EQ(nada.rs.state(), ado::adStateClosed);

    Llamada comilla{QStringLiteral("O'1")};
    EXPECT_TRUE(comilla());
    EXPECT_EQ(comilla.descripcion, QStringLiteral("Azucar O'Hara"));
    // The quotes are compared as part of the code, so the condition inside the text is not run and
    // no article matches.
    Llamada inyeccion{QStringLiteral("x' OR '1'='1")};
    EXPECT_FALSE(inyeccion());
}

TEST_F(ArticuloTest, ShortCodesAreLookedUpByIdFirst)
{
    Llamada corta{QStringLiteral("471")};
    // The flag goes in as true and must come back as false, along with the full padded code.
    corta.talCual = true;
    EXPECT_TRUE(corta());
    EXPECT_FALSE(corta.talCual);
    EXPECT_EQ(corta.codigo, id25("471"));
}

TEST_F(ArticuloTest, BatchPrefixes)
{
    // The batch prefix is split off only while this global is on.
    gAsignaLoteING = true;
    struct Caso
    {
        const char *entrada;
        const char *lote;
        const char *codigo;
    };
    // Digits followed by A, in either case, are the batch: 12A471 gives batch 12 and article 471.
    // A alone gives an empty batch. A prefix with a letter in it, or another letter than A, leaves
    // the text whole.
    const Caso casos[] = {
        {"12A471", "12", "471"}, {"12a471", "12", "471"}, {"A471", "", "471"},
        {"X2A471", "sin tocar", "X2A471"}, {"12B471", "sin tocar", "12B471"},
    };
    for (const Caso &c : casos) {
        Llamada llamada{QString::fromLatin1(c.entrada)};
        const bool hallado = llamada();
        EXPECT_EQ(llamada.lote, QString::fromLatin1(c.lote)) << c.entrada;
        // A found code comes back padded to 25 characters, one that was not found stays as typed.
        if (hallado)
            EXPECT_EQ(llamada.codigo, id25(c.codigo)) << c.entrada;
        else
            EXPECT_EQ(llamada.codigo, QString::fromLatin1(c.codigo)) << c.entrada;
    }
    // With both prefixes the quantity is taken off first, then the batch: 2, then 12, then article
    // 471.
    Llamada ambos{QStringLiteral("2*12A471")};
    EXPECT_TRUE(ambos());
    EXPECT_EQ(ambos.cantidad, 2.0);
    EXPECT_EQ(ambos.lote, QStringLiteral("12"));
    gAsignaLoteING = false;

    // Inside an article-maintenance program nothing is split off.
    lookup::programasFamilia().mantenimientoArticulos.append(
        QCoreApplication::applicationName());
    Llamada mantenimiento{QStringLiteral("3*471")};
    EXPECT_FALSE(mantenimiento());
    EXPECT_EQ(mantenimiento.cantidad, -1.0);
    lookup::programasFamilia().mantenimientoArticulos.removeLast();
}

TEST_F(ArticuloTest, ScaleCodesLoseTheirMinusSign)
{
    // Not found, although the digits after the sign are Bombilla's barcode: a code beginning with
    // -1 does not get its sign removed.
    Llamada trece{QStringLiteral("-123456789012")};
    EXPECT_FALSE(trece());
    tdb.exec(QStringLiteral("UPDATE MA_ARTICULOS SET CODIGOBARRA = '%1' WHERE DESCRIPCION = "
                            "'Bombilla'").arg(id25("012345678901")));
    // A code beginning with -0 does lose its sign, so this matches the barcode just stored. The
    // code that comes back is the article's own, not the barcode.
    Llamada menosCero{QStringLiteral("-012345678901")};
    EXPECT_TRUE(menosCero());
    EXPECT_EQ(menosCero.codigo, id25("0123456789012"));
    Llamada conPunto{QStringLiteral("-01234567.901")};
    EXPECT_FALSE(conPunto());
    tdb.exec(QStringLiteral("UPDATE MA_ARTICULOS SET CODIGOBARRA4 = '%1' WHERE DESCRIPCION = "
                            "'Mate'").arg(id25("2123456789012")));
    // The same holds for -2, and the match may be in the fourth barcode too.
    Llamada menosDos{QStringLiteral("-2123456789012")};
    EXPECT_TRUE(menosDos());
    EXPECT_EQ(menosDos.codigo, id25("472"));
    // After a quantity prefix the sign is not removed, so the same barcode is no longer found.
    Llamada cantidad{QStringLiteral("1*-2123456789012")};
    EXPECT_FALSE(cantidad());
}

TEST_F(ArticuloTest, SupplierCodes)
{
    // A supplier's code is looked up together with the supplier's account, here P1.
    Llamada propio{QStringLiteral("PROV-9"), QStringLiteral("P1")};
    EXPECT_TRUE(propio());
    EXPECT_EQ(propio.codigo, id25("471"));

    // With a blank account the supplier's code is not tried, even though a price list is given.
    Llamada sinCuenta{QStringLiteral("PROV-9"), QStringLiteral(" "), QStringLiteral("5")};
    EXPECT_FALSE(sinCuenta());

    // LP-1 is only in the price list, whose row leads to article 472. The list is passed as "5"
    // and stored as "   5", so the call has to pad it.
    Llamada lista{QStringLiteral("LP-1"), QStringLiteral("P1"), QStringLiteral("5")};
    EXPECT_TRUE(lista());
    EXPECT_EQ(lista.codigo, id25("472"));
    EXPECT_EQ(lista.descripcion, QStringLiteral("Mate"));

    // Stored unpadded with a point: found as typed, and the typed code is kept.
    Llamada punto{QStringLiteral("AB.7"), QStringLiteral("P1")};
    EXPECT_TRUE(punto());
    EXPECT_EQ(punto.codigo, QStringLiteral("AB.7"));

    // A list row pointing to a missing article: the typed supplier code is what is tried last.
    tdb.exec(QStringLiteral("UPDATE MA_ARTICULOS SET CodigoArtProveedor = 'LP.2' WHERE "
                            "DESCRIPCION = 'Mate';"
                            "UPDATE V_MA_PRECIOS SET IDARTICULOPROVEEDOR = '%1' WHERE "
                            "IDARTICULO = '%2'").arg(id25("LP.2"), id25("X.9")));
    // The list row for LP.2 leads to X.9, which has no article. The search then goes on with LP.2
    // itself and finds it as Mate's own supplier code.
    Llamada perdida{QStringLiteral("LP.2"), QStringLiteral("P1"), QStringLiteral("5")};
    EXPECT_TRUE(perdida());
    EXPECT_EQ(perdida.codigo, QStringLiteral("LP.2"));
    EXPECT_EQ(perdida.descripcion, QStringLiteral("Mate"));
}

TEST_F(ArticuloTest, BusinessUnitCheckInSalesPrograms)
{
    gRazonSocialPorUneg = true;
    // The unit in use is 1, 471 belongs to it and 472 belongs to unit 2.
    sesion().unidadNegocio = QStringLiteral("   1");
    // The program is not yet on the sales list, so the other unit is accepted without a question.
    Llamada fuera{QStringLiteral("472")};
    EXPECT_TRUE(fuera());

    lookup::programasFamilia().ventas.append(QCoreApplication::applicationName());
    {
        ScriptedDialogs dialogos;
        dialogos.answer(ui::AnswerOk);
        Llamada aviso{QStringLiteral("472")};
        // The answer is false although the article exists. The code and description are filled in
        // all the same, so a caller cannot take a filled description as success.
        EXPECT_FALSE(aviso());
        EXPECT_EQ(aviso.codigo, id25("472"));
        EXPECT_EQ(aviso.descripcion, QStringLiteral("Mate"));
        EXPECT_EQ(dialogos.asked().value(0).text,
                  QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la "
                                 "seleccionada"));
    }
    Llamada silencio{QStringLiteral("472")};
    // With 1 going in, the warning is not shown: the article is accepted, and 2 comes back to tell
    // the caller that the units differ.
    silencio.aviso = 1;
    EXPECT_TRUE(silencio());
    EXPECT_EQ(silencio.aviso, 2);
    Llamada exento{QStringLiteral("472")};
    // This document type is exempt from the check, whatever case it is written in.
    exento.tipo = QStringLiteral("ncfp");
    EXPECT_TRUE(exento());
    Llamada propia{QStringLiteral("471")};
    EXPECT_TRUE(propia());
    // The list and the session are shared, so later tests would run as a sales program without
    // these resets.
    lookup::programasFamilia().ventas.removeLast();
    gRazonSocialPorUneg = false;
    sesion().unidadNegocio.clear();
}
