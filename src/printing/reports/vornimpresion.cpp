#include "printing/reports/vornimpresion.h"

#include "printing/reports/reportconnection.h"

#include "platform/report/filesinks.h"
#include "platform/report/previewwindow.h"
#include "platform/report/printeroutput.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/reportjob.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <memory>
#include <vector>

namespace {

VornImpresion::EnvioCorreo &envioCorreo()
{
    static VornImpresion::EnvioCorreo envio;
    return envio;
}

QString localPath(QString path)
{
    return path.replace(u'\\', u'/');
}

// Hands every page to each of several sinks.
class Salidas : public report::PageSink
{
public:
    void agrega(std::unique_ptr<report::PageSink> sink) { m_sinks.push_back(std::move(sink)); }
    void begin(const QString &title, QSizeF pageSize) override
    {
        for (auto &sink : m_sinks)
            sink->begin(title, pageSize);
    }
    void addPage(const report::Page &page) override
    {
        for (auto &sink : m_sinks)
            sink->addPage(page);
    }
    void finish() override
    {
        for (auto &sink : m_sinks)
            sink->finish();
    }

private:
    std::vector<std::unique_ptr<report::PageSink>> m_sinks;
};

} // namespace

void VornImpresion::setEnvioCorreo(EnvioCorreo envio)
{
    envioCorreo() = std::move(envio);
}

bool VornImpresion::ExisteReporte(const QString &reporte) const
{
    try {
        report::findReportFile(localPath(m_carpeta), localPath(reporte));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void VornImpresion::Opcion(const QString &nombre, const QVariant &valor)
{
    const QString n = nombre.trimmed();
    if (n.compare(u"PrintFileName", Qt::CaseInsensitive) == 0) {
        m_archivo = valor.toString().trimmed();
    } else if (n.compare(u"PrintFileType", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int tipo = valor.toString().trimmed().toInt(&ok);
        if (!ok)
            report::fail(report::ErrUnavailable,
                         QStringLiteral("Tipo de archivo de salida desconocido (%1)")
                             .arg(valor.toString()));
        m_tipoArchivo = tipo;
    } else if (n.compare(u"Copias", Qt::CaseInsensitive) == 0) {
        m_copias = qMax(1, valor.toInt());
    }
}

QVariant VornImpresion::Opcion(const QString &nombre) const
{
    const QString n = nombre.trimmed();
    if (n.compare(u"PrintFileName", Qt::CaseInsensitive) == 0)
        return m_archivo;
    if (n.compare(u"PrintFileType", Qt::CaseInsensitive) == 0)
        return m_tipoArchivo;
    if (n.compare(u"Copias", Qt::CaseInsensitive) == 0)
        return m_copias;
    return {};
}

void VornImpresion::Formulas(const QStringList &lista, int)
{
    m_formulas.clear();
    for (const QString &f : lista)
        if (!f.trimmed().isEmpty())
            m_formulas << f;
}

void VornImpresion::ImprimirReporte(const QString &reporte, const QStringList &sortFields,
                                    const QString &formulaSeleccion, const QString &logon,
                                    const QStringList &formulas, const QStringList &subreportes)
{
    report::PrintRequest request;
    request.folder = localPath(m_carpeta);
    request.report = localPath(reporte);
    request.sortFields = sortFields;
    request.selection = formulaSeleccion;
    request.listFormulas = m_formulas;
    request.callFormulas = formulas;
    request.subreports = subreportes;
    request.connection = conexionDelReporte(logon);
    report::ReportJob job(std::move(request));
    job.prepare();

    switch (m_destino) {
    case 0: {
        report::PageCollector pages;
        job.render(pages);
        auto *window = new report::PreviewWindow(job.title(), std::move(pages.pages));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
        window->activateWindow();
        break;
    }
    case 1:
        report::printJob(job, {m_nombreImpresora.trimmed().isEmpty() ? m_dispositivo
                                                                     : m_nombreImpresora,
                               m_complemento, m_copias});
        break;
    case 2: {
        if (m_archivo.isEmpty())
            report::fail(report::ErrOutput,
                         QStringLiteral("No se indicó el archivo de salida del reporte"));
        Salidas salidas;
        salidas.agrega(report::createFileSink(m_tipoArchivo, localPath(m_archivo)));
        for (const auto &[tipo, ruta] : m_salidas)
            salidas.agrega(report::createFileSink(tipo, localPath(ruta)));
        job.render(salidas);
        break;
    }
    case 3: {
        if (!envioCorreo())
            report::fail(report::ErrUnavailable,
                         QStringLiteral("El envío de reportes por correo no está disponible "
                                        "en esta instalación"));
        const QString pdf = QDir(shell::tempFolder())
                                .filePath(QStringLiteral("reporte-%1.pdf")
                                              .arg(QUuid::createUuid().toString(
                                                  QUuid::WithoutBraces)));
        report::PdfSink sink(pdf);
        job.render(sink);
        envioCorreo()(pdf, job.title());
        break;
    }
    default:
        report::fail(report::ErrUnavailable,
                     QStringLiteral("Destino de impresión desconocido (%1)").arg(m_destino));
    }
}
