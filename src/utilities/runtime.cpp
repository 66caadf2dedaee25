#include "utilities/runtime.h"

#include "platform/ado/recordset.h"
#include "platform/shell/opener.h"
#include "platform/shell/process.h"
#include "platform/shell/shell.h"
#include "platform/text/regional.h"
#include "platform/text/textfile.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "errors/passover.h"
#include "errors/runtimeerror.h"
#include "settings/snapshot.h"
#include "errors/steps.h"
#include "base/vornsistema.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QFileInfo>

namespace {

QDateTime sinMilisegundos(const QDateTime &value)
{
    const QTime t = value.time();
    return QDateTime(value.date(), QTime(t.hour(), t.minute(), t.second()));
}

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
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return 2;
    return shell::openDocument(destino) ? 42 : 31;
}

} // namespace

QString SeparadorDecimal()
{
    return text::regional().formatNumber(10.0 / 3.0, -1, false).contains(u',')
        ? QStringLiteral(",")
        : QStringLiteral(".");
}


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
    steps.run([&] {
        if (!rs.eof())
            fecha = sinMilisegundos(fechaDeCampo(rs.value(QStringLiteral("fecha"))));
    });
    steps.run([&] {
        if (fecha.isValid())
            return;
        if (gUtilizarFechaDia)
            fecha = text::regional().parseDateTime(Cfg(QStringLiteral("FECHAOPERHASTA")));
        if (!fecha.isValid())
            fecha = sinMilisegundos(QDateTime::currentDateTime());
    });
    steps.run([&] { db.CierraRecordset(rs); });
    return fecha;
}

void EjecutaPrograma(const QString &destino, const QVariant &minimizado)
{
    // Windows wants a path with blanks between quotes; our shell takes the target whole, so a
    // quoted path loses its quotes instead and any other target goes as it is.
    QString objetivo = destino;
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
    const int respuesta = abreConShell(url);
    if (respuesta <= 32)
        ui::msgBox(QStringLiteral("No se pudo abrir la URL: ") + url + QStringLiteral("\r\n")
                       + QStringLiteral("Código: ") + QString::number(respuesta),
                   ui::Critical);
}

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
        if (!text::writeLines(archivo, lineas))
            runtimeerror::raise(runtimeerror::PathFileAccess);
    });
    if (!steps.left())
        ruta = archivo;
}
