/*
 * Builds two map pages as lists of text lines and appends them to a file. The page builders only
 * return lines, with the settings passed in; GenerarMapaRuta and GenerarMapa read those settings,
 * call a builder and hand the result to agregaLineas, which does the encoding and writing. Values
 * that end up in script strings are escaped with textoScript, and footer texts with HTML escapes.
 * The route page goes out in one append, the geocoding page in three, whose order makes up the
 * document.
 */
#include "maps/paginaruta.h"

#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "maps/textoscript.h"
#include "platform/text/textfile.h"

#include <QFile>
#include <QUrl>

namespace mapas {

namespace {

// The directions service's answers, as the person is told them.
const QStringList kErroresRuta = {
    QStringLiteral("  function mostrarError(estado, faltaDireccion) {"),
    QStringLiteral("    var s = google.maps.DirectionsStatus;"),
    QStringLiteral("    if (estado == s.NOT_FOUND)"),
    QStringLiteral("      alert(\"No se ha encontrado una ubicacion geografica que se corresponda "
                   "con la direccion especificada.\");"),
    QStringLiteral("    else if (estado == s.UNKNOWN_ERROR)"),
    QStringLiteral("      alert(\"No se ha podido procesar correctamente la solicitud de ruta o de "
                   "codigos geograficos, sin saberse el motivo exacto del fallo.\");"),
    QStringLiteral("    else if (estado == s.INVALID_REQUEST && faltaDireccion)"),
    QStringLiteral("      alert(\"Falta el parametro HTTP o no tiene valor alguno. En las "
                   "solicitudes de codigos geograficos, esto significa que se ha especificado "
                   "una direccion vacia.\");"),
    QStringLiteral("    else if (estado == s.REQUEST_DENIED)"),
    QStringLiteral("      alert(\"La clave proporcionada no es valida o no coincide con el dominio "
                   "para el cual se ha indicado.\");"),
    QStringLiteral("    else if (estado == s.INVALID_REQUEST)"),
    QStringLiteral("      alert(\"No se ha podido analizar correctamente la solicitud de "
                   "ruta.\");"),
    QStringLiteral("    else alert(\"Error desconocido.\");"),
    QStringLiteral("  }"),
};

} // namespace

// The link address uses toHtmlEscaped while the other texts use textoHtml, because it sits inside
// a double-quoted attribute and textoHtml leaves quotes alone. The style1 and style3 classes are
// defined in the head that paginaRuta writes, so renaming them there changes this table too.
QStringList AgregarMarcaRegistrada(const AjustesMapa &a)
{
    return {
        QStringLiteral("<table style=\"width: 100%\">"),
        QStringLiteral("  <tr><td class=\"style3\">&nbsp;</td></tr>"),
        QStringLiteral("  <tr><td class=\"style1\"><b>") + textoHtml(a.pieCredito)
            + QStringLiteral("</b></td></tr>"),
        QStringLiteral("  <tr><td class=\"style1\"><b><span class=\"style3\">")
            + textoHtml(a.pieInvitacion) + QStringLiteral("</span></b><a href=\"")
            + a.pieEnlace.toHtmlEscaped() + QStringLiteral("\"><b>") + textoHtml(a.pieTitulo)
            + QStringLiteral("</b></a></td></tr>"),
        QStringLiteral("  <tr><td class=\"style4\">&nbsp;</td></tr>"),
        QStringLiteral("</table>"),
    };
}

// Assembles the document in order: head with script and styles, body with map and summary, footer,
// then the line that starts the script. The recorrido flag is tested twice, once for the
// renderer's panel option and once for the "direcciones" element. Both must agree, or the renderer
// would look up an element the page does not have.
QStringList paginaRuta(const DatosRuta &d, const AjustesMapa &a)
{
    QStringList l;
    // In the browser, load creates the map, the renderer and the directions service, then calls
    // obtenerRuta with the two addresses. The answer arrives later in the callback: on OK the
    // renderer draws the route and onGDirectionsLoad fills the summary, otherwise mostrarError
    // gets the status and whether an address was empty. The request has no waypoints, so the route
    // has one leg and legs[0] covers it all; 12 km and 15 min show as "12 km (15 min)". The
    // addresses stand between double quotes, so textoScript must be given that same quote.
    l << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">")
      << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                        "xmlns:v=\"urn:schemas-microsoft-com:vml\">")
      << QStringLiteral("<head>")
      << QStringLiteral("<input type=\"button\" name=\"imprimir\" value=\"Imprimir\" "
                        "onclick=\"window.print();\" />")
      << QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />")
      << QStringLiteral("<title>VORN KEP ZAZO - Rutas en Google Maps</title>")
      << elementoScriptApi(a.scriptRuta, a.claveRuta, QStringLiteral("es"))
      << QStringLiteral("<script type=\"text/javascript\">")
      << QStringLiteral("  var map;")
      << QStringLiteral("  var gdir;")
      << QStringLiteral("  var servicio;")
      << QStringLiteral("  function load() {")
      << QStringLiteral("    map = new google.maps.Map(document.getElementById(\"map\"), {")
      << QStringLiteral("      center: new google.maps.LatLng(-34.6037389, -58.3837591), "
                        "zoom: 13,")
      << QStringLiteral("      mapTypeControl: true, zoomControl: true });")
      << (d.recorrido ? QStringLiteral("    gdir = new google.maps.DirectionsRenderer({ map: map, "
                                       "panel: document.getElementById(\"direcciones\") });")
                      : QStringLiteral("    gdir = new google.maps.DirectionsRenderer({ map: map "
                                       "});"))
      << QStringLiteral("    servicio = new google.maps.DirectionsService();")
      << QStringLiteral("    obtenerRuta(\"") + textoScript(d.origen, u'"')
             + QStringLiteral("\", \"") + textoScript(d.destino, u'"')
             + QStringLiteral("\");")
      << QStringLiteral("  }")
      << QStringLiteral("  function obtenerRuta(desde, hasta) {")
      << QStringLiteral("    servicio.route({ origin: desde, destination: hasta,")
      << QStringLiteral("                     travelMode: google.maps.TravelMode.DRIVING },")
      << QStringLiteral("      function (resultado, estado) {")
      << QStringLiteral("        if (estado == google.maps.DirectionsStatus.OK) {")
      << QStringLiteral("          gdir.setDirections(resultado);")
      << QStringLiteral("          onGDirectionsLoad(resultado);")
      << QStringLiteral("        } else {")
      << QStringLiteral("          mostrarError(estado, desde == \"\" || hasta == \"\");")
      << QStringLiteral("        }")
      << QStringLiteral("      });")
      << QStringLiteral("  }")
      << QStringLiteral("  function onGDirectionsLoad(resultado) {")
      << QStringLiteral("    var tramo = resultado.routes[0].legs[0];")
      << QStringLiteral("    document.getElementById(\"getDistance\").textContent =")
      << QStringLiteral("      tramo.distance.text + \" (\" + tramo.duration.text + \")\";")
      << QStringLiteral("  }");
    // These lines belong inside the script element still open here. Their order matters:
    // INVALID_REQUEST with an empty address is tested before plain INVALID_REQUEST, which would
    // otherwise catch both cases and hide the more precise message.
    l += kErroresRuta;
    // The ids "map", "getDistance" and "direcciones" are the ones the script above looks up, so
    // they must change together. The map is 250 pixels narrower than the screen and as high as it:
    // a 1280 by 800 screen gives 1030px by 800px. The conditional needs its parentheses, since +
    // binds tighter than the question mark.
    l << QStringLiteral("</script>")
      << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral("  .style1 { text-align: left; }")
      << QStringLiteral("  .style3 { font-size: small; }")
      << QStringLiteral("</style>")
      << QStringLiteral("</head>")
      << QStringLiteral("<body>")
      << QStringLiteral("<table>")
      << QStringLiteral("  <tr><td valign=\"top\"><div id=\"map\" style=\"width: %1px; "
                        "height: %2px\"></div></td></tr>")
             .arg(d.anchoPantalla - 250)
             .arg(d.altoPantalla)
      << QStringLiteral("  <tr><td><b>Direcciones de la ruta</b></td></tr>")
      << QStringLiteral("  <tr><td valign=\"top\">Distancia y tiempo: <div "
                        "id=\"getDistance\"></div>")
             + (d.recorrido ? QStringLiteral("<div id=\"direcciones\" style=\"width: "
                                             "560px\"></div>")
                            : QString())
             + QStringLiteral("</td></tr>")
      << QStringLiteral("</table>");
    l += AgregarMarcaRegistrada(a);
    // load is hooked up only here and runs once the page has loaded, when the elements it looks up
    // exist.
    l << QStringLiteral("</body>")
      << QStringLiteral("<script type=\"text/javascript\">")
      << QStringLiteral("  window.onload = load;")
      << QStringLiteral("</script>")
      << QStringLiteral("</html>");
    return l;
}

// Returns three blocks that only form a page when joined in order: the head is opened in the first
// and closed in the second, and the body is in the third. No language is passed to
// elementoScriptApi, so the API address carries no language parameter.
QList<QStringList> paginaGeocodificacion(const AjustesMapa &a)
{
    // Version 3 of the map API throughout: the one the script address serves.
    const QStringList cabecera = {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                       "xmlns:v=\"urn:schemas-microsoft-com:vml\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />"),
        QStringLiteral("<title>Rutas en Google Maps </title>"),
        elementoScriptApi(a.scriptGeo, a.claveGeo),
    };
    const QString servicio = textoScript(a.servicioGeo, u'"');
    // The key is percent-encoded first because it becomes a query value, so "a+b" turns into
    // "a%2Bb" and the plus is not read as a blank. The result is pure ASCII, which makes
    // fromLatin1 lossless.
    const QString clave = textoScript(QString::fromLatin1(QUrl::toPercentEncoding(a.claveGeo)),
                                      u'"');
    const QString pin = textoScript(a.pinGeo, u'"');
    // Inicializar creates the map before its MostrarDireccion calls, whose callbacks use the
    // shared variable mapa. Each call sends its own asynchronous request, so answers may come in
    // any order and the map stays centred on the last one that succeeded. A success adds a pin and
    // a line with the coordinates; another status gives an alert and a line saying the address was
    // not found. The pin's parameter is encoded as a whole, so icon "1" becomes
    // "1%7CFF0000%7C000000". Texts enter the page through textContent and createTextNode, so they
    // are not parsed as markup.
    const QStringList script = {
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("  var mapa = null;"),
        QStringLiteral("  function Inicializar() {"),
        QStringLiteral("    var centro = new google.maps.LatLng(-34.6037389, -58.3837591);"),
        QStringLiteral("    mapa = new google.maps.Map(document.getElementById(\"map_canvas\"), {"),
        QStringLiteral("      zoom: 13, center: centro, "
                       "mapTypeId: google.maps.MapTypeId.ROADMAP,"),
        QStringLiteral("      overviewMapControl: true, "
                       "overviewMapControlOptions: { opened: true } });"),
        QStringLiteral("    mapa.setCenter(centro);"),
        QStringLiteral("    mapa.setZoom(13);"),
        QStringLiteral("    MostrarDireccion(\"Av. Corrientes 1234, Buenos Aires, Argentina\", "
                       "\"Casa\", \"1\");"),
        QStringLiteral("    MostrarDireccion(\"Av. Santa Fe 2500, Buenos Aires, Argentina\", "
                       "\"Casa2\", \"2\");"),
        QStringLiteral("    MostrarDireccion(\"Av. de Mayo 500, Buenos Aires, Argentina\", "
                       "\"Oficina\", \"3\");"),
        QStringLiteral("  }"),
        QStringLiteral("  function agregaLinea(texto) {"),
        QStringLiteral("    var area = document.getElementById(\"fileDisplayArea\");"),
        QStringLiteral("    area.appendChild(document.createTextNode(texto + \"\\n\"));"),
        QStringLiteral("  }"),
        QStringLiteral("  function MostrarDireccion(Direccion, Textodescriptivo, QueIcono) {"),
        QStringLiteral("    var pedido = new XMLHttpRequest();"),
        QStringLiteral("    pedido.open(\"GET\", \"") + servicio
            + QStringLiteral("?address=\" + encodeURI(Direccion) + \"&sensor=false&key=")
            + clave + QStringLiteral("\", true);"),
        QStringLiteral("    pedido.onload = function () {"),
        QStringLiteral("      var r = JSON.parse(pedido.responseText);"),
        QStringLiteral("      if (r.status == \"OK\") {"),
        QStringLiteral("        var loc = r.results[0].geometry.location;"),
        QStringLiteral("        var punto = new google.maps.LatLng(loc.lat, loc.lng);"),
        QStringLiteral("        mapa.setCenter(punto);"),
        QStringLiteral("        mapa.setZoom(13);"),
        QStringLiteral("        var marca = new google.maps.Marker({ position: punto, map: mapa, "
                       "label: \"A\","),
        QStringLiteral("          icon: \"") + pin
            + QStringLiteral("?chst=d_map_pin_letter&chld=\" + encodeURIComponent(QueIcono + "
                             "\"|FF0000|000000\") });"),
        QStringLiteral("        var info = new google.maps.InfoWindow();"),
        QStringLiteral("        var negrita = document.createElement(\"b\");"),
        QStringLiteral("        negrita.textContent = Textodescriptivo;"),
        QStringLiteral("        info.setContent(negrita);"),
        QStringLiteral("        marca.addListener(\"click\", function () { "
                       "info.setPosition(punto); info.open(mapa); });"),
        QStringLiteral("        agregaLinea(Direccion + \",\" + loc.lat + \",\" + loc.lng);"),
        QStringLiteral("      } else {"),
        QStringLiteral("        alert(\"Error Para \" + QueIcono + \" \" + Direccion);"),
        QStringLiteral("        agregaLinea(Direccion + \",DIRECCION NO ENCONTRADA\");"),
        QStringLiteral("      }"),
        QStringLiteral("    };"),
        QStringLiteral("    pedido.send();"),
        QStringLiteral("  }"),
        QStringLiteral("</script>"),
        QStringLiteral("</head>"),
    };
    // The ids match those used in the script block, and onload starts Inicializar once both
    // elements exist.
    const QStringList cuerpo = {
        QStringLiteral("<body onload=\"Inicializar();\" "
                       "onunload=\"if (window.GUnload) GUnload();\">"),
        QStringLiteral("  <div id=\"map_canvas\" style=\"width: 1116px; height: 768px\"></div>"),
        QStringLiteral("  <pre id=\"fileDisplayArea\"></pre>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return {cabecera, script, cuerpo};
}

// Opens in append mode, which creates a missing file and keeps what an existing one holds;
// GenerarMapa relies on this to write its blocks one after another. The lines are joined into one
// buffer, so a single size comparison detects a short write. The QFile closes itself on return and
// also when an error is raised.
void agregaLineas(const QString &archivo, const QStringList &lineas)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        runtimeerror::raise(75, f.errorString());
    QByteArray bytes;
    for (const QString &linea : lineas)
        bytes += text::toWindows1252(linea) + "\r\n";
    if (f.write(bytes) != bytes.size())
        runtimeerror::raise(61, f.errorString());
}

void GenerarMapaRuta(const QString &archivo, const DatosRuta &datos)
{
    // The settings are read and the whole page is built before agregaLineas opens the file, so a
    // failure in either leaves the file untouched.
    agregaLineas(archivo, paginaRuta(datos, leeAjustesMapa()));
}

void GenerarMapa(const QString &archivo)
{
    Steps s(std::nullopt, Steps::RetryIgnore);
    // Declared outside the step because the later steps need it. If building the page fails and
    // the error is ignored, the list stays empty, the loop does nothing and no file is opened.
    QList<QStringList> bloques;
    s.run([&] { bloques = paginaGeocodificacion(leeAjustesMapa()); });
    for (const QStringList &bloque : std::as_const(bloques))
        s.run([&] { agregaLineas(archivo, bloque); });
}

} // namespace mapas
