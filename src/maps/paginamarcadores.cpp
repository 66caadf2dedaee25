/*
 * Writes the marker page by copying a Windows-1252 template line by line and adding lines of its
 * own ahead of the two marker comments. GenerarMapaDelModelo runs the copy as a series of steps,
 * and lineaMarcador turns one row into the script call placed there. Every line written passes
 * through escribe, which encodes it and ends it with CR LF.
 */
#include "maps/paginamarcadores.h"

#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "maps/textoscript.h"
#include "platform/text/textfile.h"

#include <QFile>

namespace mapas {

namespace {

const QByteArray kFinLinea("\r\n");

void escribe(QFile &archivo, const QString &linea)
{
    const QByteArray bytes = text::toWindows1252(linea) + kFinLinea;
    if (archivo.write(bytes) != bytes.size())
        runtimeerror::raise(61, archivo.errorString());
}

} // namespace

QString lineaMarcador(const FilaMarcador &fila)
{
    const QString a = LimpiaTexto(fila.direccion) + u' ' + fila.localidad + u' ' + fila.provincia
                      + u' ' + fila.pais;
    const QString n = LimpiaTexto(fila.nombre);
    const QString m = fila.marcador;
    // textoHtml runs before textoScript because the browser undoes the script escapes first: an
    // ampersand becomes its character reference and then \x26amp;, so the info text still receives
    // valid HTML. The first argument is the plain address and skips textoHtml.
    return QStringLiteral("MostrarDireccion('") + textoScript(recortaBlancos(a), u'\'')
           + QStringLiteral("','") + textoScript(textoHtml(a), u'\'') + QStringLiteral("<BR>")
           + textoScript(textoHtml(recortaBlancos(n)), u'\'') + QStringLiteral("', '")
           + textoScript(recortaBlancos(m), u'\'') + QStringLiteral("');");
}

void GenerarMapaDelModelo(const QString &modelo, const QString &pagina,
                          const QList<FilaMarcador> &filas, const QString &scriptApi)
{
    Steps s(std::nullopt, Steps::RetryIgnore);
    QFile salida(pagina);
    QFile entrada(modelo);
    s.run([&] {
        if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            runtimeerror::raise(75, salida.errorString());
    });
    s.run([&] {
        if (!entrada.open(QIODevice::ReadOnly))
            runtimeerror::raise(53, entrada.errorString());
    });
    bool primera = true;
    while (!s.left() && (primera || !entrada.atEnd())) {
        QString linea;
        // The first line is read before the end is tested: an empty template fails here.
        s.run([&] {
            if (entrada.atEnd())
                runtimeerror::raise(62);
            QByteArray bytes = entrada.readLine();
            // Both line-end bytes go because escribe adds its own, so a template with bare LF
            // still gives a CR LF page.
            while (bytes.endsWith('\n') || bytes.endsWith('\r'))
                bytes.chop(1);
            linea = text::fromWindows1252(bytes);
        });
        primera = false;
        if (linea.contains(QStringLiteral("<!--<<api>>-->")))
            s.run([&] { escribe(salida, scriptApi); });
        if (linea.contains(QStringLiteral("//<<>>"))) {
            s.run([&] {
                for (const FilaMarcador &fila : filas)
                    escribe(salida, lineaMarcador(fila));
            });
        }
        s.run([&] { escribe(salida, linea); });
        if (!entrada.isOpen())
            break;
    }
    salida.close();
    entrada.close();
}

} // namespace mapas
