#include "tests/maps/mapastest.h"

#include "maps/paginamarcadores.h"
#include "maps/paginaruta.h"
#include "maps/textoscript.h"
#include "platform/text/textfile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

using namespace mapas;

TEST(PaginaMarcadores, OneCallPerRowEscapedForScriptAndHtml)
{
    struct Caso
    {
        FilaMarcador fila;
        const char *linea;
    };
    const Caso casos[] = {
        {{QStringLiteral("Taller Norte"), QStringLiteral("Lavalle 250"),
          QStringLiteral("San Isidro"), QStringLiteral("Buenos Aires"),
          QStringLiteral("Argentina"), QStringLiteral("3")},
         "MostrarDireccion('Lavalle 250 San Isidro Buenos Aires Argentina','Lavalle 250 San "
         "Isidro Buenos Aires Argentina<BR>Taller Norte', '3');"},
        // An empty country keeps the blank before <BR>; an apostrophe is escaped.
        {{QStringLiteral("O'Brien"), QStringLiteral("D'Elia 5"), QStringLiteral("Tigre"),
          QStringLiteral("BA"), QString(), QStringLiteral("1")},
         "MostrarDireccion('D\\'Elia 5 Tigre BA','D\\'Elia 5 Tigre BA <BR>O\\'Brien', '1');"},
        // Markup cannot end the script: <, >, & as escapes, in the info text after the HTML
        // references.
        {{QStringLiteral("</script><b>&"), QStringLiteral("A\\B\u2028"), QString(), QString(),
          QString(), QStringLiteral("2")},
         "MostrarDireccion('A\\\\B\\u2028','A\\\\B\\u2028   <BR>\\x26lt;/script\\x26gt;"
         "\\x26lt;b\\x26gt;\\x26amp;', '2');"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(lineaMarcador(c.fila), QString::fromUtf8(c.linea)) << c.linea;
    EXPECT_EQ(textoScript(QStringLiteral("a\"b\r\nc\u2029"), u'"'),
              QStringLiteral("a\\\"b c\\u2029"));
}

TEST_F(MapasTest, MarkerPageRunsInTheBrowserWithTheRowsCalls)
{
    // A test template: the marker function records its calls; the map API is a local stub.
    writeAll(programa.filePath(QStringLiteral("stub.js")),
             "var llamadas = []; var google = { maps: {} };\n");
    copiaModelo("<html><head><script src=\"stub.js\"></script>\r\n"
                "<script>\r\n"
                "window.onerror = function (m) { document.title = 'ERROR ' + m; };\r\n"
                "function MostrarDireccion(d, t, i) { llamadas.push([d, t, i]); }\r\n"
                "function Inicializar() {\r\n"
                "  //<<>>\r\n"
                "  document.getElementById('salida').textContent = JSON.stringify(llamadas);\r\n"
                "}\r\n"
                "</script></head><body onload=\"Inicializar();\"><pre id=\"salida\"></pre>\r\n"
                "<p>fin //<<>></p>\r\n"
                "</body></html>\r\n");
    mapa().AgregaCuenta(QStringLiteral("P0001"), QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString());
    mapa().AgregaCuenta(QString(), QString(), QString(), QStringLiteral("Güemes 1"),
                        QStringLiteral("Peña"), QString(), QStringLiteral("Salta"), QString(),
                        QStringLiteral("Argentina"));
    mapa().CmdGenera_Click();
    const QString pagina = programa.filePath(QStringLiteral("GMaps.html"));
    EXPECT_EQ(abiertos.targets(), QStringList{pagina});

    const QByteArray bytes = readAll(pagina);
    // Windows-1252, CR LF; the calls stand before each marker line.
    EXPECT_TRUE(bytes.contains("MostrarDireccion('G\xFC" "emes 1 Salta  Argentina'"));
    const QStringList lineas = text::fromWindows1252(bytes).split(QStringLiteral("\r\n"));
    const int marca = int(lineas.indexOf(QStringLiteral("  //<<>>")));
    ASSERT_GE(marca, 2);
    EXPECT_TRUE(lineas.at(marca - 2).startsWith(QStringLiteral("MostrarDireccion('Av. de Mayo")));
    EXPECT_TRUE(lineas.at(marca - 1).startsWith(QStringLiteral("MostrarDireccion('G")));
    EXPECT_EQ(bytes.count("MostrarDireccion('"), 4);  // two rows, before each marker line
    EXPECT_FALSE(bytes.contains("</script>'"));

    const QString documento = documentoEnNavegador(pagina);
    if (documento.isEmpty())
        GTEST_SKIP() << "no headless browser";
    EXPECT_FALSE(documento.contains(QStringLiteral("<title>ERROR"))) << documento.toStdString();
    const QRegularExpression salida(QStringLiteral("<pre id=\"salida\">(.*)</pre>"));
    const QString json = salida.match(documento).captured(1);
    EXPECT_EQ(json, QStringLiteral(
                        "[[\"Av. de Mayo 5 CABA Buenos Aires Argentina\",\"Av. de Mayo 5 CABA "
                        "Buenos Aires Argentina&lt;BR&gt;O'Brien &amp;lt;/script"
                        "&amp;gt;\",\"1\"],[\"Güemes 1 Salta  Argentina\",\"Güemes 1 Salta "
                        " Argentina&lt;BR&gt;Peña\",\"2\"]]"));
}

TEST_F(MapasTest, TemplateCopyEdges)
{
    // An empty template: the failed first read is ignored and one empty line is written.
    copiaModelo("");
    dialogs.answer(ui::AnswerIgnore);
    mapa().CmdGenera_Click();
    EXPECT_EQ(readAll(programa.filePath(QStringLiteral("GMaps.html"))), QByteArray("\r\n"));

    // A marker inside a longer line gets the calls before the whole line; the second run
    // holds only the second list's calls.
    copiaModelo("a\r\nx(); //<<>>\r\nb");
    agrega(QStringLiteral("Uno"));
    mapa().CmdGenera_Click();
    mapa().InicializaListView();
    agrega(QStringLiteral("Dos"));
    mapa().CmdGenera_Click();
    EXPECT_EQ(readAll(programa.filePath(QStringLiteral("GMaps.html"))),
              QByteArray("a\r\nMostrarDireccion('Calle 1','Calle 1   <BR>Dos', '1');\r\n"
                         "x(); //<<>>\r\nb\r\n"));
}

TEST_F(MapasTest, RoutePageCarriesTheBoxesSafelyAndRunsOnTheApi)
{
    writeAll(programa.filePath(QStringLiteral("api.js")),
             "var registro = [];\n"
             "function GBrowserIsCompatible() { return true; }\n"
             "function GMap2(e) { this.addControl = function (c) { registro.push('control'); };"
             " }\n"
             "function GDirections(m, panel) { registro.push('panel ' + (panel ? panel.id : "
             "'none'));\n"
             "  this.load = function (q, o) { registro.push(q + ' | ' + o.locale + ' ' + "
             "o.travelMode); };\n"
             "  this.getSummaryHtml = function () { return ''; }; }\n"
             "var GEvent = { addListener: function (o, e, f) { registro.push('on ' + e); } };\n"
             "function GMapTypeControl() {} function GLargeMapControl() {}\n"
             "var G_TRAVEL_MODE_DRIVING = 'auto'; function GUnload() {}\n"
             "window.addEventListener('load', function () { setTimeout(function () {"
             " document.getElementById('getDistance').textContent = "
             "JSON.stringify(registro); }, 0); });\n"
             "window.onerror = function (m) { document.title = 'ERROR ' + m; };\n");
    tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                            "('DATOS', 'MAPAS_RUTA_SCRIPT', '%1'), "
                            "('DATOS', 'MAPAS_RUTA_CLAVE', 'clave_123')")
                 .arg(QUrl::fromLocalFile(programa.filePath(QStringLiteral("api.js")))
                          .toString()));
    mapa().TxtOrigen->setText(QStringLiteral(" Av. \"9\" de Julio\\1</script> "));
    mapa().TxtDestino->setText(QString());
    mapa().AnchoPantalla = 1280;
    mapa().AltoPantalla = 800;
    mapa().CmdGeneraRuta_Click();
    const QString pagina = programa.filePath(QStringLiteral("GMapsRecorrido.htm"));
    const QString texto = text::fromWindows1252(readAll(pagina));
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "obtenerRuta(\"Av. \\\"9\\\" de Julio\\\\1\\x3C/script\\x3E\", \"\");")));
    EXPECT_TRUE(texto.contains(QStringLiteral("style=\"width: 1030px; height: 800px\"")));
    EXPECT_TRUE(texto.contains(QStringLiteral("?file=api&amp;v=3.x&amp;key=clave_123\"")));
    EXPECT_TRUE(texto.contains(QStringLiteral("id=\"direcciones\"")));

    const QString documento = documentoEnNavegador(pagina);
    if (!documento.isEmpty()) {
        EXPECT_FALSE(documento.contains(QStringLiteral("<title>ERROR"))) << documento.toStdString();
        EXPECT_TRUE(documento.contains(QStringLiteral(
            "from: Av. \\\"9\\\" de Julio\\\\1&lt;/script&gt; to:  | es auto")))
            << documento.toStdString();
        EXPECT_TRUE(documento.contains(QStringLiteral("panel direcciones")));
    }

    // Unticked: no directions panel.
    mapa().ChkRecorrido->setChecked(false);
    mapa().CmdGeneraRuta_Click();
    const QString sinPanel = text::fromWindows1252(readAll(pagina));
    EXPECT_FALSE(sinPanel.contains(QStringLiteral("direcciones\"")));
    EXPECT_TRUE(sinPanel.contains(QStringLiteral("gdir = new GDirections(map);")));
    EXPECT_TRUE(sinPanel.contains(QStringLiteral("id=\"getDistance\"")));
}

TEST_F(MapasTest, GeocodingPageIsFixed)
{
    mapa().CmdGeneraUno_Click();
    const QString pagina = programa.filePath(QStringLiteral("GMaps.htm"));
    const QByteArray primera = readAll(pagina);
    EXPECT_TRUE(primera.contains("MostrarDireccion(\"Av. de Mayo 500, Buenos Aires, "
                                 "Argentina\", \"Oficina\", \"3\");"));
    EXPECT_TRUE(primera.contains("<pre id=\"fileDisplayArea\"></pre>"));
    mapa().TxtOrigen->setText(QStringLiteral("otra"));
    mapa().CmdGeneraUno_Click();
    EXPECT_EQ(readAll(pagina), primera);
}
