/*
 * Runs SubConsultaLike, which searches a table for a typed text, shows the matches in a list and
 * writes the chosen code back through its arguments. Llamada holds those arguments so that a test
 * can make the call and then look at what changed. A test queues a step for each list it expects
 * before calling; where a message should come up instead, it queues an answer and no step. The
 * tests also set global switches that the base fixture does not restore, so each test puts them
 * back itself.
 */
#include "tests/lookup/lookuptest.h"

#include "lookup/subconsultalike.h"

namespace {

class LikeTest : public LookupTest
{
protected:
    LikeTest()
    {
        // The rows are chosen as near misses: PEREZ JUAN has the right words in the wrong order,
        // and ACME BAJA matches by name but is marked as deleted. The recipient's codes are padded
        // with spaces on the left, as fixed-width keys.
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido) VALUES "
            "(1, 'JUAN CARLOS PEREZ'), (2, 'PEREZ JUAN'), (3, 'JUANA PAZ');"
            "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO, "
            "Dada_De_Baja) VALUES ('C1', 'ACME SA', 'Ana', '20111', 0),"
            "('C2', 'ACME BAJA', 'Ana', '20222', 1), ('C3', 'OTRA', 'Bob', '30111', 0);"
            "INSERT INTO MA_DESTINATARIOS (Cliente, Codigo, Sucursal, Nombre) VALUES "
            "('   7', '          REC001', '  0001', 'Depósito Norte');"));
    }

    struct Llamada
    {
        explicit Llamada(const QString &t, const QString &x, const QString &f = QString())
            : tabla(t)
            , texto(x)
            , filtro(f)
        {
        }

        QString tabla;
        QString texto;
        QString filtro;
        // These starting values are markers. They tell an argument that was emptied from one that
        // was not written at all.
        QString resultado = QStringLiteral("sin tocar");
        QString aux1 = QStringLiteral("a1");
        QString aux2 = QStringLiteral("a2");
        QString aux3 = QStringLiteral("a3");
        bool porCodigo = false;

        void operator()()
        {
            SubConsultaLike(tabla, texto, resultado, 0, porCodigo, filtro, aux1, aux2, aux3);
        }
    };
};

} // namespace

TEST_F(LikeTest, SeveralWordsAreFoundInTheirOrder)
{
    // This setting makes the words match in order with anything between them. "juan perez" finds
    // JUAN CARLOS PEREZ, but neither PEREZ JUAN nor JUANA PAZ. The result is the contact's id, not
    // the name shown.
    setting(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("SI"));
    QStringList vistas;
    enLista([&](Lib_FrmCons3 &f) {
        vistas = filas(f.ListView1);
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.CmdAceptar->click();
    });
    Llamada llamada{QStringLiteral("MA_VINCULARI"), QStringLiteral("juan perez")};
    llamada();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("JUAN CARLOS PEREZ")});
    EXPECT_EQ(llamada.resultado, QStringLiteral("1"));
    EXPECT_EQ(gClsCons().ValorDevuelto, QStringLiteral("1"));
    EXPECT_EQ(llamada.tabla, QStringLiteral("MA_VINCULARI"));
}

TEST_F(LikeTest, ACustomersFilterWithOrNeverBringsBackDeletedOnes)
{
    QStringList vistas;
    enLista([&](Lib_FrmCons3 &f) {
        vistas = filas(f.ListView1);
        f.cmdCancelar->click();
    });
    // The OR is the point of this filter. If it were joined without parentheses, its second half
    // would stand apart from the other conditions. As it is, C2 is left out as deleted and C3
    // because its name does not match, so ACME SA remains.
    Llamada llamada{QStringLiteral("VT_CLIENTES"), QStringLiteral("acme"),
                    QStringLiteral("CONTACTO = 'Ana' OR CONTACTO = 'Bob'")};
    llamada();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("ACME SA")});
    EXPECT_EQ(llamada.resultado, QString());

    // The document number is searched too; a text equal to the customers' title is no search.
    gTituloClientes = QStringLiteral("Clientes");
    enLista([&](Lib_FrmCons3 &f) {
        vistas = filas(f.ListView1);
        f.cmdCancelar->click();
    });
    // The text equals the title apart from case, so the customers are listed as if nothing had
    // been typed. C2 is still left out as deleted.
    Llamada titulo{QStringLiteral("vt_clientes"), QStringLiteral("CLIENTES")};
    titulo();
    EXPECT_EQ(vistas, QStringList({QStringLiteral("ACME SA"), QStringLiteral("OTRA")}));
    // The title is global and would change what later searches for the same word do.
    gTituloClientes.clear();
    enLista([&](Lib_FrmCons3 &f) {
        vistas = filas(f.ListView1);
        f.cmdCancelar->click();
    });
    // No name contains 301, so OTRA can be found just through its document number, 30111.
    Llamada documento{QStringLiteral("VT_CLIENTES"), QStringLiteral("301")};
    documento();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("OTRA")});
}

TEST_F(LikeTest, RecipientsKeepTheirFixedWidthParts)
{
    enLista([](Lib_FrmCons3 &f) {
        ASSERT_EQ(f.ListView1->topLevelItemCount(), 1);
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.CmdAceptar->click();
    });
    Llamada llamada{QStringLiteral("MA_DESTINATARIOS"), QStringLiteral("norte")};
    llamada();
    // The three parts of the key come back without padding in separate arguments: the customer "
    // 7" as 7 in aux3, the code in resultado and the branch in aux1. aux2 is written too, as
    // empty.
    EXPECT_EQ(llamada.aux3, QStringLiteral("7"));
    EXPECT_EQ(llamada.resultado, QStringLiteral("REC001"));
    EXPECT_EQ(llamada.aux1, QStringLiteral("0001"));
    EXPECT_EQ(llamada.aux2, QString());

    cancela();
    Llamada cancelada{QStringLiteral("MA_DESTINATARIOS"), QString()};
    cancelada();
    // Cancelling empties the result but leaves aux1 as the caller passed it, so a caller must look
    // at the result before using the other parts.
    EXPECT_EQ(cancelada.resultado, QString());
    EXPECT_EQ(cancelada.aux1, QStringLiteral("a1"));
}

TEST_F(LikeTest, ArticleColumnsAndSearchModes)
{
    tdb.exec(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES "
                            "('1', 'YERBA MATE SUAVE'), ('2', 'MATE COCIDO');"));
    QString campos;
    QString primero;
    // While this is on, the stock columns follow the article's own in the field list.
    gMostrarStockenConsultas = true;
    CamposConsulta(QStringLiteral("STK_MA_ARTICULOS"), campos, primero);
    gMostrarStockenConsultas = false;
    EXPECT_EQ(campos, QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,"
                                     "Deposito,Stock,PuntoPedido"));
    EXPECT_EQ(primero, QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION"));
    campos.clear();
    // An unknown table falls back to every column. The first field is emptied, although it still
    // held the one from the call before.
    CamposConsulta(QStringLiteral("NO_HAY"), campos, primero);
    EXPECT_EQ(campos, QStringLiteral("*"));
    EXPECT_EQ(primero, QString());

    // Without the LIKE setting the article text is a prefix.
    QStringList vistas;
    // A queued step is used up by one window, so this has to be called again before each search.
    const auto mira = [&] {
        enLista([&](Lib_FrmCons3 &f) {
            vistas = filas(f.ListView1);
            f.cmdCancelar->click();
        });
    };
    mira();
    // As a prefix, "mate" finds MATE COCIDO but not YERBA MATE SUAVE, where the word comes second.
    Llamada prefijo{QStringLiteral("V_MA_Articulos"), QStringLiteral("mate")};
    prefijo();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("MATE COCIDO")});
    setting(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("SI"));
    mira();
    // The space is turned into %, which lets MATE stand between the two words. The change is made
    // in the caller's own text, as the check on texto shows.
    Llamada palabras{QStringLiteral("V_MA_Articulos"), QStringLiteral("yerba suave")};
    palabras();
    EXPECT_EQ(vistas, QStringList{QStringLiteral("YERBA MATE SUAVE")});
    EXPECT_EQ(palabras.texto, QStringLiteral("yerba%suave"));

    // A key is required for articles when the setting says so.
    gExigeClaveConsultaLikeArticulos = true;
    ScriptedDialogs dialogos;
    dialogos.answer(ui::AnswerOk);
    Llamada sinTexto{QStringLiteral("V_MA_Articulos"), QString()};
    // An empty text now brings up the message instead of the list. No list step is queued, so
    // showing one would fail the test.
    sinTexto();
    gExigeClaveConsultaLikeArticulos = false;
    EXPECT_EQ(dialogos.asked().size(), 1);
    EXPECT_EQ(sinTexto.resultado, QString());
}

TEST_F(LikeTest, AWayOutWithoutAListLeavesNothingChosen)
{
    struct Caso
    {
        const char *tabla;
        const char *mensaje;
        bool exigeClave;
    };
    // Two ways to end before a list is shown: a table with no fields set up for searching, and an
    // article search without a text while the switch requires one.
    const Caso casos[] = {
        {"TA_PROVINCIAS", "No hay seleccionados campos personalizados para la consulta de "
                          "TA_PROVINCIAS", false},
        {"V_MA_Articulos", "Atención, por la gran cantidad de Artículos existentes al consultar "
                           "se debe ingresar al menos parte de la clave...", true},
    };
    for (const Caso &c : casos) {
        Lib_ClsCons3 &cons = gClsCons();
        // Values as an earlier search would leave them. A caller that reads them after an early
        // exit would take the old choice for a new one, so the call must clear them and mark the
        // search as cancelled.
        cons.ValorDevuelto = QStringLiteral("  12");
        cons.Valores = {QStringLiteral("Santa Fe")};
        cons.Cancelado = false;
        gExigeClaveConsultaLikeArticulos = c.exigeClave;
        ScriptedDialogs dialogos;
        dialogos.answer(ui::AnswerOk);
        Llamada llamada{QString::fromUtf8(c.tabla), QString()};
        llamada();
        gExigeClaveConsultaLikeArticulos = false;
        // Stops here if no message came up, because first() needs an entry to read.
        ASSERT_EQ(dialogos.asked().size(), 1) << c.tabla;
        EXPECT_EQ(dialogos.asked().first().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(llamada.resultado, QString()) << c.tabla;
        EXPECT_EQ(cons.ValorDevuelto, QString()) << c.tabla;
        EXPECT_TRUE(cons.Valores.isEmpty()) << c.tabla;
        EXPECT_TRUE(cons.Cancelado) << c.tabla;
        EXPECT_EQ(llamada.tabla, QString::fromUtf8(c.tabla));
    }
    // Counted over both cases: neither opened a window.
    EXPECT_EQ(shows, 0);
}
