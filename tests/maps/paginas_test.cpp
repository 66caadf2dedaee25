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
    // A test template: the marker function records its calls; the map API is a local stub
    // loaded from the address the settings give.
    writeAll(programa.filePath(QStringLiteral("stub.js")),
             "var llamadas = []; var google = { maps: {} };\n");
    ajustaScript("MAPAS_GEO", programa.filePath(QStringLiteral("stub.js")));
    copiaModelo("<html><head>\r\n<!--<<api>>-->\r\n"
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
    const QString archivo = pagina(QStringLiteral("GMaps.html"));
    EXPECT_EQ(abiertos.targets(), QStringList{archivo});

    const QByteArray bytes = readAll(archivo);
    // Windows-1252, CR LF; the calls stand before each marker line.
    EXPECT_TRUE(bytes.contains("MostrarDireccion('G\xFC" "emes 1 Salta  Argentina'"));
    const QStringList lineas = text::fromWindows1252(bytes).split(QStringLiteral("\r\n"));
    const int marca = int(lineas.indexOf(QStringLiteral("  //<<>>")));
    ASSERT_GE(marca, 2);
    EXPECT_TRUE(lineas.at(marca - 2).startsWith(QStringLiteral("MostrarDireccion('Av. de Mayo")));
    EXPECT_TRUE(lineas.at(marca - 1).startsWith(QStringLiteral("MostrarDireccion('G")));
    EXPECT_EQ(bytes.count("MostrarDireccion('"), 4);  // two rows, before each marker line
    EXPECT_FALSE(bytes.contains("</script>'"));

    const QString documento = documentoEnNavegador(archivo);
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

TEST_F(MapasTest, ShippedTemplateLoadsTheApiOfTheSettingsAndMarksEveryRow)
{
    // A stand-in for the map API's loader with the google.maps names the template uses; it
    // finds every address but one and shows what the page asked of it.
    writeAll(programa.filePath(QStringLiteral("geo.js")),
             "var registro = [];\n"
             "window.onerror = function (m) { document.title = 'ERROR ' + m; };\n"
             "var google = { maps: {\n"
             "  Map: function (e, o) { registro.push('map ' + e.id);\n"
             "    this.fitBounds = function (b) { registro.push('fit ' + b.n); }; },\n"
             "  Geocoder: function () { this.geocode = function (q, responde) {\n"
             "    setTimeout(function () { if (q.address.indexOf('Nowhere') == 0)"
             " responde([], 'ZERO_RESULTS');\n"
             "      else responde([{ geometry: { location: { lat: -34.6, lng: -58.4 } } }],"
             " 'OK'); }, 0); }; },\n"
             "  Marker: function (o) { registro.push('marker ' + o.label);\n"
             "    this.addListener = function () {}; },\n"
             "  InfoWindow: function (o) { registro.push('info ' + o.content); },\n"
             "  LatLngBounds: function () { this.n = 0; this.extend = function () { this.n++; };"
             " } } };\n"
             "window.addEventListener('load', function () { setTimeout(function () {\n"
             "  var pre = document.createElement('pre'); pre.id = 'registro';\n"
             "  pre.textContent = JSON.stringify(registro); document.body.appendChild(pre);"
             " }, 100); });\n");
    ajustaScript("MAPAS_GEO", programa.filePath(QStringLiteral("geo.js")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KQ_MAPS_TEMPLATE),
                            programa.filePath(QStringLiteral("Modelo01.html"))));
    agrega(QStringLiteral("Uno"));
    mapa().AgregaCuenta(QString(), QString(), QString(), QStringLiteral("Nowhere 1"),
                        QStringLiteral("Dos"), QString(), QString(), QString(), QString());
    mapa().CmdGenera_Click();

    // The page is the user's: nothing is written into the program folder.
    const QString archivo = pagina(QStringLiteral("GMaps.html"));
    EXPECT_EQ(abiertos.targets(), QStringList{archivo});
    EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("GMaps.html"))));
    const QString texto = text::fromWindows1252(readAll(archivo));
    EXPECT_TRUE(texto.contains(QUrl::fromLocalFile(programa.filePath(QStringLiteral("geo.js")))
                                   .toString()
                               + QStringLiteral("?file=api&amp;v=3.x&amp;key=clave_123\"")));

    const QString documento = documentoEnNavegador(archivo);
    if (documento.isEmpty())
        GTEST_SKIP() << "no headless browser";
    EXPECT_FALSE(documento.contains(QStringLiteral("<title>ERROR"))) << documento.toStdString();
    EXPECT_TRUE(documento.contains(QStringLiteral(
        "<pre id=\"registro\">[\"map mapa\",\"marker 2\",\"info Calle 1   &lt;BR&gt;Uno\","
        "\"fit 1\"]</pre>")))
        << documento.toStdString();
    EXPECT_TRUE(documento.contains(QStringLiteral("No se encontro: Nowhere 1")));
}

TEST_F(MapasTest, TemplateCopyEdges)
{
    // An empty template: the failed first read is ignored and one empty line is written.
    copiaModelo("");
    dialogs.answer(ui::AnswerIgnore);
    mapa().CmdGenera_Click();
    EXPECT_EQ(readAll(pagina(QStringLiteral("GMaps.html"))), QByteArray("\r\n"));

    // A marker inside a longer line gets the calls before the whole line; the second run
    // holds only the second list's calls.
    copiaModelo("a\r\nx(); //<<>>\r\nb");
    agrega(QStringLiteral("Uno"));
    mapa().CmdGenera_Click();
    mapa().InicializaListView();
    agrega(QStringLiteral("Dos"));
    mapa().CmdGenera_Click();
    EXPECT_EQ(readAll(pagina(QStringLiteral("GMaps.html"))),
              QByteArray("a\r\nMostrarDireccion('Calle 1','Calle 1   <BR>Dos', '1');\r\n"
                         "x(); //<<>>\r\nb\r\n"));
}

TEST_F(MapasTest, RoutePageCarriesTheBoxesSafelyAndRunsOnTheApi)
{
    // A stand-in for the map API's loader: it defines the names the real one does (the
    // google.maps namespace) and nothing else; it records what the page asks of it and shows
    // that, with any script error, in the page.
    writeAll(programa.filePath(QStringLiteral("api.js")),
             "var registro = [];\n"
             "window.alert = function (m) { registro.push('alert ' + m); };\n"
             "window.onerror = function (m) { document.title = 'ERROR ' + m; };\n"
             "var google = { maps: {\n"
             "  LatLng: function (lat, lng) { this.lat = lat; this.lng = lng; },\n"
             "  Map: function (e, o) { registro.push('map ' + e.id + ' ' + o.zoom); },\n"
             "  DirectionsRenderer: function (o) {\n"
             "    registro.push('panel ' + (o.panel ? o.panel.id : 'none'));\n"
             "    this.setDirections = function (r) { registro.push('drawn'); }; },\n"
             "  DirectionsService: function () {\n"
             "    this.route = function (q, responde) {\n"
             "      registro.push(q.origin + ' | ' + q.destination + ' | ' + q.travelMode);\n"
             "      var estado = q.origin == '' || q.destination == '' ? 'INVALID_REQUEST'\n"
             "        : q.destination == 'Inexistente' ? 'NOT_FOUND' : 'OK';\n"
             "      var ruta = { routes: [{ legs: [{ distance: { text: '12,3 km' },\n"
             "                                       duration: { text: '20 min' } }] }] };\n"
             "      setTimeout(function () { responde(estado == 'OK' ? ruta : null, estado); },"
             " 0); }; },\n"
             "  TravelMode: { DRIVING: 'DRIVING', WALKING: 'WALKING' },\n"
             "  DirectionsStatus: { OK: 'OK', NOT_FOUND: 'NOT_FOUND', ZERO_RESULTS: "
             "'ZERO_RESULTS', INVALID_REQUEST: 'INVALID_REQUEST', REQUEST_DENIED: "
             "'REQUEST_DENIED', UNKNOWN_ERROR: 'UNKNOWN_ERROR' } } };\n"
             "window.addEventListener('load', function () { setTimeout(function () {\n"
             "  var pre = document.createElement('pre'); pre.id = 'registro';\n"
             "  pre.textContent = JSON.stringify(registro); document.body.appendChild(pre);"
             " }, 100); });\n");
    ajustaScript("MAPAS_RUTA", programa.filePath(QStringLiteral("api.js")));
    mapa().AnchoPantalla = 1280;
    mapa().AltoPantalla = 800;
    const QString archivo = pagina(QStringLiteral("GMapsRecorrido.htm"));
    struct Caso
    {
        const char *origen;
        const char *destino;
        bool recorrido;
        QStringList registro;   // pieces, in order
        const char *distancia;
    };
    const Caso casos[] = {
        {" Av. \"9\" de Julio\\1</script> ", "Lavalle 250, San Isidro", true,
         {"map map 13", "panel direcciones",
          "Av. \\\"9\\\" de Julio\\\\1&lt;/script&gt; | Lavalle 250, San Isidro | DRIVING",
          "drawn"},
         "12,3 km (20 min)"},
        {"Lavalle 250", "Inexistente", false,
         {"panel none", "alert No se ha encontrado una ubicacion geografica"}, ""},
        {"Lavalle 250", "", true,
         {"Lavalle 250 |  | DRIVING", "alert Falta el parametro HTTP"}, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.destino);
        mapa().TxtOrigen->setText(QString::fromUtf8(c.origen));
        mapa().TxtDestino->setText(QString::fromUtf8(c.destino));
        mapa().ChkRecorrido->setChecked(c.recorrido);
        mapa().CmdGeneraRuta_Click();
        const QString texto = text::fromWindows1252(readAll(archivo));
        EXPECT_TRUE(texto.contains(QStringLiteral("style=\"width: 1030px; height: 800px\"")));
        EXPECT_TRUE(texto.contains(
            QStringLiteral("?file=api&amp;v=3.x&amp;key=clave_123&amp;language=es\"")));
        EXPECT_EQ(texto.contains(QStringLiteral("id=\"direcciones\"")), c.recorrido);
        EXPECT_TRUE(texto.contains(QStringLiteral("id=\"getDistance\"")));

        const QString documento = documentoEnNavegador(archivo);
        if (documento.isEmpty())
            GTEST_SKIP() << "no headless browser";
        EXPECT_FALSE(documento.contains(QStringLiteral("<title>ERROR"))) << documento.toStdString();
        const QString registro = QRegularExpression(QStringLiteral("<pre id=\"registro\">(.*)</pre>"))
                                     .match(documento).captured(1);
        qsizetype desde = 0;
        for (const QString &pieza : c.registro) {
            const qsizetype en = registro.indexOf(pieza, desde);
            EXPECT_GE(en, 0) << pieza.toStdString() << " in " << registro.toStdString();
            desde = qMax(desde, en);
        }
        EXPECT_TRUE(documento.contains(QStringLiteral("<div id=\"getDistance\">")
                                       + QString::fromUtf8(c.distancia) + QStringLiteral("</div>")))
            << documento.toStdString();
    }
    // The page file is written anew each time: one map element, one call.
    EXPECT_EQ(text::fromWindows1252(readAll(archivo)).count(QStringLiteral("obtenerRuta(\"")), 1);
}

TEST_F(MapasTest, GeocodingPageIsFixed)
{
    mapa().CmdGeneraUno_Click();
    const QString archivo = pagina(QStringLiteral("GMaps.htm"));
    const QByteArray primera = readAll(archivo);
    EXPECT_TRUE(primera.contains("MostrarDireccion(\"Av. de Mayo 500, Buenos Aires, "
                                 "Argentina\", \"Oficina\", \"3\");"));
    EXPECT_TRUE(primera.contains("<pre id=\"fileDisplayArea\"></pre>"));
    mapa().TxtOrigen->setText(QStringLiteral("otra"));
    mapa().CmdGeneraUno_Click();
    EXPECT_EQ(readAll(archivo), primera);
}
