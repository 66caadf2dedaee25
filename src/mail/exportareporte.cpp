#include "mail/exportareporte.h"

#include "errors/steps.h"
#include "platform/ui/dialogs.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "utilities/fileutils.h"
#include "settings/globals.h"

namespace {

void exporta(const QString &Reporte, const QString &Salida, int Formato, Steps &pasos)
{
    if (!ExisteArchivo(Reporte)) {
        ui::msgBox(QStringLiteral("No se encontró el Reporte: \r\n") + Reporte, ui::Information,
                   QStringLiteral("Aviso al Operador!!!"));
        return;
    }
    // A print class of its own, so the run's destination, options and formulas stay as set.
    VornImpresion conversion;
    pasos.run([&] {
        conversion.setCarpetaReportes(gImpresion().CarpetaReportes());
        conversion.setTipoDestino(conversion.DestinoArchivo());
        conversion.Opcion(QStringLiteral("PrintFileName"), localPath(Salida));
        conversion.Opcion(QStringLiteral("PrintFileType"), QString::number(Formato));
    });
    pasos.run([&] {
        conversion.ImprimirReporte(localPath(Reporte), {QString()}, QString(), gCadenaODBC());
    });
}

} // namespace

void ExportaReporte(const QString &Reporte, const QString &Salida, int Formato)
{
    Steps pasos([](const ado::Error &) { return int(ui::AnswerIgnore); }, Steps::Ignore);
    exporta(Reporte, Salida, Formato, pasos);
}

void ExportarArchivo(const QString &Reporte, const QString &Salida, int Formato)
{
    Steps pasos(
        [](const ado::Error &error) {
            return ui::msgBox(QStringLiteral("Ha ocurrido el siguiente error al intentar "
                                             "exportar el Archivo ")
                                  + QString::number(error.number) + u' ' + error.description,
                              ui::AbortRetryIgnore + ui::Question,
                              QStringLiteral("ExportarArchivo"));
        },
        Steps::RetryIgnore);
    exporta(Reporte, Salida, Formato, pasos);
}
