#include "platform/report/printeroutput.h"

#include "platform/report/reporterror.h"
#include "platform/report/reportjob.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

PrinterSink::PrinterSink(QPrinter &printer)
    : m_printer(printer)
{}

PrinterSink::~PrinterSink()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PrinterSink::begin(const QString &title, QSizeF pageSize)
{
    m_printer.setDocName(title);
    m_printer.setFullPage(true);
    m_printer.setPageSize(QPageSize(pageSize, QPageSize::Millimeter));
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_painter = std::make_unique<QPainter>();
}

void PrinterSink::addPage(const Page &page)
{
    if (m_first) {
        if (!m_painter->begin(&m_printer))
            fail(ErrOutput, QStringLiteral("No se puede imprimir en %1")
                                .arg(m_printer.printerName().isEmpty()
                                         ? m_printer.outputFileName()
                                         : m_printer.printerName()));
        m_first = false;
    } else {
        m_printer.newPage();
    }
    m_pagePainter.paint(*m_painter, page, m_printer.resolution() / 25.4);
}

void PrinterSink::finish()
{
    if (m_painter->isActive())
        m_painter->end();
}

namespace {

QString outputFile(const QString &complement)
{
    const QString c = complement.trimmed();
    if (c.startsWith(QStringLiteral("FILE:"), Qt::CaseInsensitive))
        return c.mid(5).trimmed();
    if (c.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return c;
    return {};
}

} // namespace

void printJob(ReportJob &job, const PrinterSettings &settings)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString file = outputFile(settings.complement);
    const int copies = qMax(1, settings.copies);
    int ourCopies = copies;
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else {
        QString name = settings.name.trimmed();
        if (name.isEmpty()) {
            name = QPrinterInfo::defaultPrinterName();
            if (name.isEmpty())
                fail(ErrOutput, QStringLiteral("No hay una impresora predeterminada"));
        } else {
            QString found;
            for (const QString &n : QPrinterInfo::availablePrinterNames())
                if (n.compare(name, Qt::CaseInsensitive) == 0)
                    found = n;
            if (found.isEmpty())
                fail(ErrOutput, QStringLiteral("No se encuentra la impresora %1").arg(name));
            name = found;
        }
        printer.setPrinterName(name);
        printer.setCopyCount(copies);
        if (printer.supportsMultipleCopies() && printer.copyCount() == copies)
            ourCopies = 1;
        else
            printer.setCopyCount(1);
    }
    PrinterSink sink(printer);
    job.render(sink, ourCopies);
}

} // namespace report
