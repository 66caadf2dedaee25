/*
 * Gives the rest of the program small run-time services: a pause, a progress drawing, the server's
 * date, opening programs and addresses, a footer page, and the usual folders. FechaServidor and
 * GeneraArchivoPie run their work in Steps, where a failing step is handled apart from the others,
 * so values shared between steps are declared outside them. Folder paths pass through
 * CarpetaConBarra before a file name is added.
 */
#include "services/runtime.h"

#include "platform/ado/recordset.h"
#include "platform/shell/opener.h"
#include "platform/shell/process.h"
#include "platform/shell/shell.h"
#include "platform/text/regional.h"
#include "platform/text/textfile.h"
#include "platform/ui/dialogs.h"
#include "services/blanks.h"
#include "services/config.h"
#include "services/globals.h"
#include "services/passover.h"
#include "services/runtimeerror.h"
#include "services/snapshot.h"
#include "services/steps.h"
#include "services/vornsistema.h"
#include "services/vornutil.h"
#include "signon/db_dll.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// Red is in the lowest byte, the reverse of the usual RGB number: 0x0000FF is red and 0xFF0000
// blue.
QColor colorVB(qint32 color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Cuts, does not round. An invalid date stays invalid, which FechaServidor relies on to choose its
// fallback.
QDateTime sinMilisegundos(const QDateTime &value)
{
    const QTime t = value.time();
    return QDateTime(value.date(), QTime(t.hour(), t.minute(), t.second()));
}

// The field may arrive as a date with time, a bare date (taken as midnight) or text. Text is tried
// as ISO first, and in the regional form only when that fails.
QDateTime fechaDeCampo(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().startOfDay();
    const QString texto = valor.toString();
    QDateTime fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
    return fecha.isValid() ? fecha : text::regional().parseDateTime(texto);
}

// What Windows' shell answers: above 32 when it opened the target, 2 for a file that is not
// there, 31 when nothing could open it.
int abreConShell(const QString &destino)
{
    const QUrl url = shell::documentUrl(destino);
    // Only local files can be checked beforehand; a web address goes straight to openDocument.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return 2;
    return shell::openDocument(destino) ? 42 : 31;
}

} // namespace

QString SeparadorDecimal()
{
    // Ten thirds has a fraction, so the formatted text has a separator to look for; a whole number
    // could come out without one.
    return text::regional().formatNumber(10.0 / 3.0, -1, false).contains(u',')
        ? QStringLiteral(",")
        : QStringLiteral(".");
}

// Waits while the program keeps handling events, so other handlers can run, and change shared
// state, before it returns. Zero or a negative time returns at once without handling any.
void Pausa(qint16 milisegundos)
{
    QElapsedTimer reloj;
    reloj.start();
    QTimer despertador;
    despertador.setSingleShot(true);
    despertador.setTimerType(Qt::PreciseTimer);
    // processEvents comes back after any event, not just the timer's, so the time left is worked
    // out again: in a pause of 500, an event at 120 restarts the timer with 380. Without the
    // timer, WaitForMoreEvents could block for as long as nothing else happened.
    for (qint64 falta = milisegundos; falta > 0; falta = milisegundos - reloj.elapsed()) {
        despertador.start(int(falta));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void DibujaProgreso(QLabel &caja, const QVariant &porcentaje, qint32 color,
                    const QString &titulo)
{
    bool ok = false;
    const double valor = porcentaje.toDouble(&ok);
    // Raised before anything is drawn, so the label keeps its earlier picture.
    if (!ok)
        runtimeerror::raise(runtimeerror::TypeMismatch);
    QImage imagen(caja.size(), QImage::Format_RGB32);
    imagen.fill(caja.palette().color(caja.backgroundRole()));
    QPainter pintor(&imagen);
    pintor.setFont(caja.font());
    pintor.setPen(caja.palette().color(caja.foregroundRole()));
    // The text shows the rounded value, and zero as a bare sign: with the title "Carga", 42.6
    // gives "Carga 43%" and 0.4 gives "Carga %".
    const double entero = std::round(valor);
    const QString texto = titulo + u' ' + (entero == 0 ? QString() : QString::number(entero))
        + u'%';
    const QFontMetrics medidas(caja.font());
    const QPoint origen((imagen.width() - medidas.horizontalAdvance(texto)) / 2,
                        (imagen.height() - medidas.height()) / 2);
    pintor.drawText(QRect(origen, QSize(medidas.horizontalAdvance(texto), medidas.height())),
                    Qt::AlignLeft | Qt::AlignTop, texto);
    // The bar over the text with the not-xor pen, so the text under it shows inverted.
    pintor.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // The bar uses the unrounded value: 42.6 in a label 300 wide gives 127.8, drawn as 128 pixels.
    const int ancho = int(std::lround(imagen.width() * valor / 100.0));
    // The result is not (colour xor pixel): a white background turns into the colour itself and
    // black text into its complement, so a red bar shows cyan letters. The text must therefore be
    // drawn first.
    pintor.fillRect(QRect(0, 0, ancho, imagen.height()), colorVB(color));
    pintor.end();
    caja.setPixmap(QPixmap::fromImage(imagen));
    // Painted at once, since a caller busy in a loop may not get back to the event loop for a
    // later update.
    caja.repaint();
}

// The server's clock comes first, so that workstations agree on the date; the result has no
// milliseconds when it comes from there or from the local clock.
QDateTime FechaServidor()
{
    // Every step's failure is passed over; the fallback below covers a query that failed.
    Steps steps = passingOver();
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    QDateTime fecha;
    steps.run([&] {
        db.AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs, std::nullopt,
                          ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    // After a failed query, or one without rows, `fecha` stays invalid, and that is what the next
    // step tests.
    steps.run([&] {
        if (!rs.eof())
            fecha = sinMilisegundos(fechaDeCampo(rs.value(QStringLiteral("fecha"))));
    });
    steps.run([&] {
        if (fecha.isValid())
            return;
        // The configured operation date comes before the local clock, but only while
        // gUtilizarFechaDia is set; a date that cannot be read falls through to the clock.
        if (gUtilizarFechaDia)
            fecha = text::regional().parseDateTime(Cfg(QStringLiteral("FECHAOPERHASTA")));
        if (!fecha.isValid())
            fecha = sinMilisegundos(QDateTime::currentDateTime());
    });
    // Closing has a step of its own, so it runs whatever happened to the reading, and its failure
    // does not lose the date.
    steps.run([&] { db.CierraRecordset(rs); });
    return fecha;
}

void EjecutaPrograma(const QString &destino, const QVariant &minimizado)
{
    // Windows wants a path with blanks between quotes; our shell takes the target whole, so a
    // quoted path loses its quotes instead and any other target goes as it is.
    QString objetivo = destino;
    // The length test keeps a lone quote, which both starts and ends the text, from being reduced
    // to nothing.
    if (objetivo.size() > 1 && objetivo.startsWith(u'"') && objetivo.endsWith(u'"'))
        objetivo = objetivo.mid(1, objetivo.size() - 2);
    shell::shellExecute(objetivo, minimizado.toBool() ? shell::MinimizedNoFocus
                                                      : shell::NormalFocus);
}

void AbreURL(const QString &direccion)
{
    const QString url = trimBlanks(direccion);
    if (url.isEmpty()) {
        ui::msgBox(QStringLiteral("URL vacía"), ui::Exclamation);
        return;
    }
    // Codes follow the shell's rule that above 32 means opened. The user sees 2 for a missing
    // local file and 31 for a target nothing could open.
    const int respuesta = abreConShell(url);
    if (respuesta <= 32)
        ui::msgBox(QStringLiteral("No se pudo abrir la URL: ") + url + QStringLiteral("\r\n")
                       + QStringLiteral("Código: ") + QString::number(respuesta),
                   ui::Critical);
}

// Writes a small HTML page with the company name from the setting "NOMBRE" to PiePag.htm in the
// temporary folder, under the same name on each call, so a later page replaces the earlier one.
void GeneraArchivoPie(QString &ruta)
{
    Steps steps(QStringLiteral("GeneraArchivoPie"), Steps::RetryIgnore);
    QString archivo;
    QString nombre;
    steps.run([&] { archivo = carpetaTemporalConBarra() + QStringLiteral("PiePag.htm"); });
    steps.run([&] { nombre = Cfg(QStringLiteral("NOMBRE")); });
    steps.run([&] {
        const QStringList lineas = {
            QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"),
            QStringLiteral("<BODY>"), QStringLiteral("<BR>"),
            QStringLiteral("<B>") + nombre + QStringLiteral("</B><BR>"),
            QStringLiteral("<BR>"), QStringLiteral("<BR>"), QStringLiteral("</BODY>"),
            QStringLiteral("</HTML>"),
        };
        // writeLines reports failure by its result; raising makes it an error of this step,
        // handled by Steps like the others.
        if (!text::writeLines(archivo, lineas))
            runtimeerror::raise(runtimeerror::PathFileAccess);
    });
    // When the steps were left early, the caller's path keeps its earlier value.
    if (!steps.left())
        ruta = archivo;
}

// Only the last extension is dropped: "kq.main.exe" gives "kq.main".
QString exeName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString carpetaTemporalConBarra()
{
    // An unset TEMP and one holding only blanks are treated alike: the folder then comes from
    // gSistema().
    QString carpeta = trimBlanks(qEnvironmentVariable("TEMP"));
    if (carpeta.isEmpty())
        carpeta = gSistema().CarpetaTemporal();
    return gUtil().CarpetaConBarra(carpeta);
}

QString carpetaProgramaConBarra()
{
    return gUtil().CarpetaConBarra(shell::programFolder());
}
